/*
 * Captures what a block writes to standard output, split into lines, and searches such a capture
 * for an exact line. Capture starts only after one log line has already been written.
 */
#include "scene_support.h"

#include "core/logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace scenetest {

std::vector<std::string> logLinesOf(const std::function<void()>& action) {
    Logger::log("test log capture");  // opens the log before capturing
    testing::internal::CaptureStdout();
    action();
    std::istringstream text(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    // getline drops each newline, and a last line that has no newline is still kept.
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace scenetest
