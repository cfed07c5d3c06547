// An MP3 file decoded in small steps: 44100 Hz stereo float frames, decoded ahead into a ring.
// Its frames are found when it opens (frame_index.h); the decoder reads only them, so damage
// between them costs no time later. Seeking and reading may come from any thread.
#pragma once

#include "frame_ring.h"
#include "frame_stream.h"

#include <fmod.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

struct mpg123_handle_struct;

namespace layer::music {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;

class Mp3Stream {
public:
    Mp3Stream();
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // FMOD_ERR_FILE_NOTFOUND when the file cannot be opened (or is not a regular file, which the
    // layer reports), FMOD_ERR_FORMAT when it holds no MP3 audio.
    FMOD_RESULT open(const std::string& path);

    std::uint64_t lengthFrames() const { return length_; }

    // Moves the read position to `frame` and drops what was decoded ahead.
    bool seek(std::uint64_t frame);

    // Copies up to `frames` interleaved frames to `out`; fewer only at the end of the track.
    std::size_t read(float* out, std::size_t frames);

private:
    // A new decoder on the frames from their start, scanned; frameCountFits tells whether the
    // frame count it reports can be true of that many bytes.
    FMOD_RESULT openDecoder(long extraFlags, bool* frameCountFits);
    void closeDecoder();
    bool decodeAhead();

    std::mutex lock_;  // seek and read
    std::FILE* file_ = nullptr;
    std::unique_ptr<FrameStream> frames_;  // what the decoder reads of file_
    mpg123_handle_struct* handle_ = nullptr;
    FrameRing ring_;
    std::uint64_t length_ = 0;
    bool atEnd_ = false;
};

}  // namespace layer::music
