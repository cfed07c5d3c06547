// A file's frames read one after the other as one stream, the bytes between them left out:
// what the decoder reads, through mpg123's reader callbacks, instead of the file itself.
#pragma once

#include "file_window.h"
#include "frame_index.h"

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace layer::music {

class FrameStream {
public:
    // Reads the file behind `fd` (not owned), whose frames `index` lists.
    FrameStream(int fd, std::uint64_t fileBytes, FrameIndex index);

    std::uint64_t size() const { return size_; }

    // As read(2) and lseek(2) on a file of size() bytes.
    ssize_t read(void* out, std::size_t count);
    off_t seek(off_t offset, int whence);

    // mpg123_replace_reader_handle's callbacks; the handle is a FrameStream.
    static ssize_t readCallback(void* stream, void* out, std::size_t count);
    static off_t seekCallback(void* stream, off_t offset, int whence);

private:
    FileWindow file_;
    std::vector<FrameRun> runs_;
    std::vector<std::uint64_t> runStarts_;  // each run's offset in the stream
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace layer::music
