/*
 * Presents the indexed frame runs to mpg123 as one contiguous byte stream. The constructor lays
 * the runs end to end and records where each one begins. read() maps the stream position back to a
 * run and a file offset, then copies through the FileWindow. seek() only moves the position. The
 * two static callbacks cast the opaque handle back, so the handle given to mpg123 must be this
 * FrameStream.
 */
#include "frame_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace layer::music {
namespace {

// Many frames per read(); small beside the ring the decoder fills.
constexpr std::size_t kWindowBytes = 64 * 1024;

}  // namespace

FrameStream::FrameStream(int fd, std::uint64_t fileBytes, FrameIndex index)
    : file_(fd, fileBytes, kWindowBytes), runs_(std::move(index.runs)) {
    // runStarts_ stays ascending because the runs are in file order; for example, runs of 100 and
    // 50 bytes give starts 0 and 100 and a size_ of 150.
    runStarts_.reserve(runs_.size());
    for (const FrameRun& run : runs_) {
        runStarts_.push_back(size_);
        size_ += run.bytes;
    }
}

ssize_t FrameStream::read(void* out, std::size_t count) {
    auto* to = static_cast<std::uint8_t*>(out);
    std::size_t done = 0;
    while (done < count && position_ < size_) {
        // upper_bound finds the first run that starts after position_, so the run before it holds
        // that position; with starts 0 and 100, position 120 gives run 1 with within 20.
        const auto run = static_cast<std::size_t>(std::upper_bound(runStarts_.begin(), runStarts_.end(), position_) -
                                                  runStarts_.begin() - 1);
        const std::uint64_t within = position_ - runStarts_[run];
        // Capped at the run's end so one copy never spans two runs, and at kWindowBytes because
        // the window serves at most that many bytes at once.
        const auto part = static_cast<std::size_t>(
            std::min<std::uint64_t>({count - done, runs_[run].bytes - within, kWindowBytes}));
        const std::uint8_t* bytes = file_.bytes(runs_[run].fileOffset + within, part);
        if (!bytes) break;  // the file shrank or cannot be read: it ends here
        std::memcpy(to + done, bytes, part);
        done += part;
        position_ += part;
    }
    return static_cast<ssize_t>(done);
}

off_t FrameStream::seek(off_t offset, int whence) {
    const std::int64_t base = whence == SEEK_SET ? 0
                              : whence == SEEK_CUR ? static_cast<std::int64_t>(position_)
                              : whence == SEEK_END ? static_cast<std::int64_t>(size_)
                                                   : -1;
    // Rejects a negative result and signed overflow; a position past size_ is accepted, and read()
    // then returns 0.
    if (base < 0 || offset < -base || (offset > 0 && offset > INT64_MAX - base)) {
        errno = EINVAL;
        return -1;
    }
    position_ = static_cast<std::uint64_t>(base + offset);
    return static_cast<off_t>(position_);
}

ssize_t FrameStream::readCallback(void* stream, void* out, std::size_t count) {
    return static_cast<FrameStream*>(stream)->read(out, count);
}

off_t FrameStream::seekCallback(void* stream, off_t offset, int whence) {
    return static_cast<FrameStream*>(stream)->seek(offset, whence);
}

}  // namespace layer::music
