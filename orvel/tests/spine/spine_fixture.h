// Shared helpers of the engine runtime tests: a scratch working directory and the log's lines.
#pragma once

#include <scratch_directory.h>

#include <algorithm>
#include <string>
#include <vector>

namespace spine {

using enginetest::readLines;
using enginetest::ScratchDirectory;

// The lines from the first one equal to `first`, `count` of them (fewer if the log ends).
inline std::vector<std::string> linesFrom(const std::vector<std::string>& lines, const std::string& first,
                                          std::size_t count) {
    for (std::size_t i = 0; i < lines.size(); i++) {
        if (lines[i] == first) {
            std::size_t end = std::min(lines.size(), i + count);
            return std::vector<std::string>(lines.begin() + i, lines.begin() + end);
        }
    }
    return {};
}

}  // namespace spine
