// Shared helpers of the engine runtime tests: a scratch working directory and the log's lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace spine {

// Makes a fresh directory the working directory for as long as it lives.
class ScratchDirectory {
public:
    ScratchDirectory() : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-spine-XXXXXX").string();
        path = mkdtemp(pattern.data());
        std::filesystem::current_path(path);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::filesystem::path path;

private:
    std::filesystem::path previous;
};

inline std::vector<std::string> readLines(const std::string& fileName) {
    std::ifstream file(fileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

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
