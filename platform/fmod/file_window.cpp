/*
 * Reads a file through one reusable buffer, no larger than windowBytes or the file itself,
 * refilled with pread at any offset. bytes returns a pointer into that buffer, which stays valid
 * only until the next refill. find scans forward for a byte value and, for a nonzero value, asks
 * SEEK_DATA to skip holes.
 */
#include "file_window.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace layer::music {

FileWindow::FileWindow(int fd, std::uint64_t fileBytes, std::size_t windowBytes)
    : fd_(fd), fileBytes_(fileBytes), window_(static_cast<std::size_t>(std::min<std::uint64_t>(windowBytes, fileBytes))) {}

bool FileWindow::fill(std::uint64_t offset) {
    start_ = offset;
    held_ = 0;
    // At or past fileBytes_ nothing is wanted, so fill returns false.
    const std::uint64_t wanted = std::min<std::uint64_t>(window_.size(), fileBytes_ - std::min(offset, fileBytes_));
    while (held_ < wanted) {
        const ssize_t got = pread(fd_, window_.data() + held_, wanted - held_, static_cast<off_t>(offset + held_));
        if (got < 0 && errno == EINTR) continue;
        // End of file or an error other than EINTR stops the loop with what is held so far.
        if (got <= 0) break;
        held_ += static_cast<std::size_t>(got);
    }
    return held_ > 0;
}

const std::uint8_t* FileWindow::bytes(std::uint64_t offset, std::size_t count) {
    const bool inside = offset >= start_ && offset - start_ <= held_ && count <= held_ - (offset - start_);
    // A request larger than the whole buffer can never be served; one that runs past the end of
    // the file fails after the refill.
    if (!inside && (count > window_.size() || !fill(offset) || count > held_)) return nullptr;
    return window_.data() + (offset - start_);
}

std::uint64_t FileWindow::find(std::uint64_t from, std::uint8_t value) {
    while (from < fileBytes_) {
        if (from < start_ || from >= start_ + held_) {
            if (value != 0) {
                // A hole holds only zeros. Where the file system cannot tell, the whole file is data.
                const off_t data = lseek(fd_, static_cast<off_t>(from), SEEK_DATA);
                if (data < 0 && errno == ENXIO) return fileBytes_;  // nothing but a hole from here
                if (data > 0) from = std::max(from, static_cast<std::uint64_t>(data));
                if (from >= fileBytes_) return fileBytes_;
            }
            if (!fill(from)) return fileBytes_;
        }
        const std::uint8_t* begin = window_.data() + (from - start_);
        const void* hit = std::memchr(begin, value, static_cast<std::size_t>(start_ + held_ - from));
        if (hit) return start_ + static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - window_.data());
        // No match in the held bytes, so the scan continues right after them and refills there.
        from = start_ + held_;
    }
    return fileBytes_;
}

}  // namespace layer::music
