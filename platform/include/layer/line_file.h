// A file written line by line that holds only whole lines, as the engine's log is written: a line
// that cannot be written whole (a full disk, the file-size limit) leaves nothing of itself behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace layer {

class LineFile {
public:
    // Creates or truncates `name` for writing, closed on exec. A symbolic link is not followed:
    // it is refused and reported as one. Any other failure is reported with its reason. Null
    // when the file does not open (errno tells why).
    static std::unique_ptr<LineFile> create(const char* name);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Appends the text and a line end. False, with errno telling why, when they could not all
    // be written; the file then ends with the line before.
    bool writeLine(const std::string& text);

private:
    LineFile(int fd) : fd_(fd) {}

    int fd_;
    uint64_t size_ = 0;  // bytes of the whole lines written
};

}  // namespace layer
