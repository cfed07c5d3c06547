// Where a file's MPEG audio frames are. One pass over the file walks from frame to frame by the
// lengths their headers give; where that chain breaks (damage, a tag, junk) it searches on for
// the next frame, at memchr speed and over the holes of a sparse file unread, and takes a frame
// found there only when the two headers after it follow on. What lies between the frames is
// left out, so the decoder, which is given only the frames, never has to search itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace layer::music {

class FileWindow;

// Adjacent frames of the file, `bytes` long from `fileOffset`.
struct FrameRun {
    std::uint64_t fileOffset;
    std::uint64_t bytes;
};

struct FrameIndex {
    std::vector<FrameRun> runs;  // in file order
    std::uint64_t frames = 0;
    std::uint64_t bytes = 0;  // all runs together
};

// Bounds what a hostile file can cost: a file whose frames come apart into more runs than this
// is played up to the last run that fits.
constexpr std::size_t kMaxFrameRuns = std::size_t{1} << 20;

// The frames of the file behind `file` (free-format frames, whose length no header gives, are
// not recognised). An ID3v2 tag at the start is passed by its stated size.
FrameIndex indexFrames(FileWindow& file);

}  // namespace layer::music
