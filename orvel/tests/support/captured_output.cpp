/*
 * Runs a block of test code with standard output and error captured by gtest, message boxes
 * captured by the layer, and the layer's assertion count reset, then splits the output into lines.
 * Output's helpers then count lines by exact text, strip their level prefixes, keep only wanted
 * messages, or pull assertion texts out of standard error.
 */
#include "captured_output.h"

#include "core/logger.h"

#include <layer/win32_testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace enginetest {

Output outputOf(const std::function<void()>& block) {
    Logger::log("test output capture");  // the log is open before any line is counted
    layer::captureMessageBoxes(true);
    layer::clearCapturedMessageBoxes();
    layer::resetAssertionCount();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    block();
    Output output;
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
    output.boxes = layer::capturedMessageBoxes();
    // Capture is switched off and emptied so that later code is not captured and nothing carries
    // over.
    layer::captureMessageBoxes(false);
    layer::clearCapturedMessageBoxes();
    return output;
}

int Output::count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }

std::vector<std::string> Output::messages() const {
    std::vector<std::string> messages;
    for (const std::string& line : log) {
        const char* prefix = nullptr;
        // No line can start with two of these prefixes, so at most one is stripped; a line with
        // none is kept whole.
        for (const char* level : {"Log:\t", "ERROR:\t", "Warning:\t"}) {
            if (line.starts_with(level)) prefix = level;
        }
        messages.push_back(prefix ? line.substr(std::string(prefix).size()) : line);
    }
    return messages;
}

std::vector<std::string> Output::only(const std::vector<std::string>& wanted) const {
    std::vector<std::string> kept;
    for (const std::string& message : messages()) {
        if (std::find(wanted.begin(), wanted.end(), message) != wanted.end()) kept.push_back(message);
    }
    return kept;
}

std::vector<std::string> Output::assertionTexts() const {
    const std::string marker = "Assertion failed: ";
    std::vector<std::string> texts;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        // The marker may sit anywhere in the line, and only the text after it is kept.
        const size_t at = line.find(marker);
        if (at != std::string::npos) texts.push_back(line.substr(at + marker.size()));
    }
    return texts;
}

}  // namespace enginetest
