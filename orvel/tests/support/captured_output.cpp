#include "captured_output.h"

#include "core/logger.h"

#include <layer/win32_testing.h>

#include <gtest/gtest.h>

#include <sstream>

namespace enginetest {

CapturedOutput captureOutput(const std::function<void()>& block) {
    Logger::log("test output capture");  // the log is open before any line is counted
    layer::captureMessageBoxes(true);
    layer::resetAssertionCount();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    block();
    CapturedOutput output;
    output.errors = testing::internal::GetCapturedStderr();
    std::istringstream log(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(log, line);) {
        // A Direct3D failure report names the call on the line after "SAFE_DX_CALL: ", in quotes.
        if (!output.log.empty() && output.log.back() == "SAFE_DX_CALL: " && line.size() >= 2) {
            output.failedCalls.push_back(line.substr(1, line.size() - 2));
        }
        output.log.push_back(line);
    }
    output.assertions = layer::assertionCount();
    layer::captureMessageBoxes(false);
    layer::clearCapturedMessageBoxes();
    return output;
}

}  // namespace enginetest
