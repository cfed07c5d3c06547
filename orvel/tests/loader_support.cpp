/*
 * Turns what a block writes into log lines without their level prefix, and filters device-call
 * traces by method name. outputOf runs the block through enginetest::captureOutput, strips each
 * line's prefix with withoutPrefix, and copies the assertion count. logged and only then search
 * that stripped log. callsOf keeps the trace lines that name one method.
 */
#include "loader_support.h"

#include <captured_output.h>

#include <algorithm>

namespace loadertest {
namespace {

// Log lines carry a level prefix ending in a tab; a line that a format's "\n" split off has none.
std::string withoutPrefix(const std::string& line) {
    // Only the first matching prefix is removed. For example, "ERROR:\tx" becomes "x".
    for (const char* prefix : {"Log:\t", "ERROR:\t", "Warning:\t"}) {
        if (line.starts_with(prefix)) return line.substr(std::string(prefix).size());
    }
    return line;
}

}  // namespace

// Matches a whole line exactly; a substring does not count.
bool Output::logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

// Duplicates are kept, so a line written twice appears twice.
std::vector<std::string> Output::only(const std::vector<std::string>& lines) const {
    std::vector<std::string> kept;
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept), [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
    return kept;
}

Output outputOf(const std::function<void()>& block) {
    const enginetest::CapturedOutput captured = enginetest::captureOutput(block);
    Output output;
    std::transform(captured.log.begin(), captured.log.end(), std::back_inserter(output.log), withoutPrefix);
    output.assertions = captured.assertions;
    return output;
}

std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& method) {
    std::vector<std::string> calls;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(calls),
                 [&method](const std::string& line) { return line.starts_with(method + "("); });
    return calls;
}

}  // namespace loadertest
