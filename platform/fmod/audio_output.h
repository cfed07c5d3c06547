// The sound card, through SDL audio: 44100 Hz stereo float, filled by a mix function on SDL's
// audio thread. Without a display it uses SDL's dummy driver; when no real device can be opened
// it falls back to that driver, so the clock still runs. The dummy driver sleeps whole
// milliseconds per block and so drifts from real time; on it, each block is held back until its
// wall-clock due time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace layer::music {

class AudioOutput {
public:
    // Fills `frames` interleaved stereo frames; `out` arrives zeroed.
    using MixFunction = std::function<void(float* out, std::size_t frames)>;

    // Null when not even the dummy driver can be opened.
    static std::unique_ptr<AudioOutput> open(MixFunction mix);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

private:
    explicit AudioOutput(MixFunction mix) : mix_(std::move(mix)) {}
    bool start();
    static void fill(void* self, unsigned char* stream, int bytes);
    void waitUntilDue();

    MixFunction mix_;
    unsigned int device_ = 0;
    bool paceToWallClock_ = false;
    std::chrono::steady_clock::time_point firstBlock_;
    std::uint64_t framesHanded_ = 0;
};

}  // namespace layer::music
