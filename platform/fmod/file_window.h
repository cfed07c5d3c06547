// Buffered reading of an open file at any offset: one read() fills a window of many bytes, and
// the search for a byte skips the holes of a sparse file unread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace layer::music {

class FileWindow {
public:
    // Reads `fd` (not owned) of `fileBytes` bytes, `windowBytes` at a time (a smaller file whole).
    FileWindow(int fd, std::uint64_t fileBytes, std::size_t windowBytes);

    std::uint64_t fileBytes() const { return fileBytes_; }

    // The `count` bytes at `offset` (count at most the window's size); null when the file ends
    // before them or cannot be read.
    const std::uint8_t* bytes(std::uint64_t offset, std::size_t count);

    // The offset of the first byte `value` at or after `from`; fileBytes() when there is none.
    // (A hole reads as zeros, so it is skipped unread when `value` is not zero.)
    std::uint64_t find(std::uint64_t from, std::uint8_t value);

private:
    // Fills the window from `offset`; false when nothing could be read there.
    bool fill(std::uint64_t offset);

    int fd_;
    std::uint64_t fileBytes_;
    std::vector<std::uint8_t> window_;
    std::uint64_t start_ = 0;  // file offset of window_[0]
    std::size_t held_ = 0;     // bytes of the window that hold file bytes
};

}  // namespace layer::music
