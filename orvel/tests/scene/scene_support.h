// Helpers of the scene tests: what a block writes, and lines of a log or trace.
#pragma once

#include <captured_output.h>

#include <algorithm>
#include <string>
#include <vector>

namespace scenetest {

// True when some line equals `line` exactly.
inline bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace scenetest
