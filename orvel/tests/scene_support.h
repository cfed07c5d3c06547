// Helpers of the scene tests: the log lines written while a block runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace scenetest {

// Runs `action` and returns the log lines it wrote (standard output, split at line ends).
std::vector<std::string> logLinesOf(const std::function<void()>& action);

// True when some line equals `line` exactly.
bool hasLine(const std::vector<std::string>& lines, const std::string& line);

}  // namespace scenetest
