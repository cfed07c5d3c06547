#include "loader_support.h"

#include "core/logger.h"
#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"

#include <layer/trace.h>
#include <layer/win32_testing.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace loadertest {
namespace {

D3DWindow* window = nullptr;

// Log lines carry a level prefix ending in a tab; a line that a format's "\n" split off has none.
std::string withoutPrefix(const std::string& line) {
    for (const char* prefix : {"Log:\t", "ERROR:\t", "Warning:\t"}) {
        if (line.starts_with(prefix)) return line.substr(std::string(prefix).size());
    }
    return line;
}

}  // namespace

void EngineTest::SetUp() {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    layer::setTraceEnabled(false);
    layer::clearTrace();
    layer::clearFaults();
    if (!window) {
        window = new D3DWindow();
        window->create(InitOptions{kWidth, kHeight, 32, false, "loader", kWidth / float(kHeight)});
    } else {
        window->getImpl()->createDevice();
    }
    device = ResourceHandler::instance()->getDevice();
    ASSERT_NE(device, nullptr);
}

void EngineTest::TearDown() {
    layer::setTraceEnabled(false);
    layer::clearTrace();
    layer::clearFaults();
    ResourceHandler::instance()->destroy();
    window->getImpl()->viewportStack.clear();
}

bool Output::logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

std::vector<std::string> Output::only(const std::vector<std::string>& lines) const {
    std::vector<std::string> kept;
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept), [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
    return kept;
}

Output outputOf(const std::function<void()>& block) {
    Logger::log("loader test");  // the log is open before any line is counted
    layer::captureMessageBoxes(true);
    layer::resetAssertionCount();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    block();
    testing::internal::GetCapturedStderr();
    Output output;
    std::istringstream log(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(log, line);) {
        output.log.push_back(withoutPrefix(line));
    }
    output.assertions = layer::assertionCount();
    layer::captureMessageBoxes(false);
    layer::clearCapturedMessageBoxes();
    return output;
}

std::vector<std::string> traceOf(const std::function<void()>& block) {
    layer::clearTrace();
    layer::setTraceEnabled(true);
    block();
    layer::setTraceEnabled(false);
    std::vector<std::string> lines = layer::traceLines();
    layer::clearTrace();
    return lines;
}

std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& method) {
    std::vector<std::string> calls;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(calls),
                 [&method](const std::string& line) { return line.starts_with(method + "("); });
    return calls;
}

}  // namespace loadertest
