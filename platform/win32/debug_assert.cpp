#include <crtdbg.h>

#include <layer/report.h>
#include <layer/win32_testing.h>
#include <services/switches.h>

#include <atomic>
#include <csignal>

namespace layer {
namespace {

std::atomic<int> assertions{0};

}  // namespace

int assertionCount() { return assertions.load(); }

void resetAssertionCount() { assertions = 0; }

}  // namespace layer

// Reports and returns, so execution goes on. With ORVEL_TRAP_ASSERT=1 in the environment it
// raises SIGTRAP first, which stops the program in a debugger.
void _CrtDbgAssert(const char* expression, const char* file, int line) {
    ++layer::assertions;
    layer::report("%s(%d): Assertion failed: %s", file != nullptr ? file : "?", line,
                  expression != nullptr ? expression : "?");
    if (layer::switchOn("ORVEL_TRAP_ASSERT")) std::raise(SIGTRAP);
}
