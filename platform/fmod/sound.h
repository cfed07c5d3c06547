// A streamed track. A sound whose file could not be opened, or that was released, is inert:
// its calls fail with FMOD_ERR_INVALID_HANDLE.
#pragma once

#include "mp3_stream.h"

#include <fmod.hpp>

#include <memory>

namespace layer::music {

class FmodSystem;

class StreamSound final : public FMOD::Sound {
public:
    explicit StreamSound(FmodSystem& owner) : owner_(owner) {}

    // Opens `path` ('\\' counts as '/'); on failure the sound stays inert, and the reason is
    // reported on standard error.
    FMOD_RESULT open(const char* path);

    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT unit) override;
    FMOD_RESULT release() override;

    FmodSystem& owner() const { return owner_; }
    // Null while inert. Channels take it under the system's mix lock; a channel decoding keeps
    // its own reference, so closing never pulls the decoder from under it.
    Mp3Stream* stream() const { return stream_.get(); }
    std::shared_ptr<Mp3Stream> sharedStream() const { return stream_; }
    // The system drops the decoder once no channel plays it any more.
    void close() { stream_.reset(); }

private:
    FmodSystem& owner_;
    std::shared_ptr<Mp3Stream> stream_;
};

}  // namespace layer::music
