// A channel playing one streamed sound: its clock, pause, mute, seek and spectrum.
//
// The position is what the output has played: the frames handed to it before the block now
// playing, plus the wall time since that block was handed over (never more than the block).
// A channel with no sound is inert, and a channel becomes inert once its track has played out,
// its sound is released or another playSound takes its place: every call then fails and leaves
// its out-parameters as they were.
#pragma once

#include "sample_history.h"
#include "spectrum.h"

#include <fmod.hpp>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace layer::music {

class StreamSound;

class MusicChannel final : public FMOD::Channel {
public:
    using Clock = std::chrono::steady_clock;

    // Every member touches the channel's state under `mixLock`, which the mixer takes too, but
    // never while it decodes. A null `sound` makes an inert channel.
    MusicChannel(std::mutex& mixLock, StreamSound* sound, bool paused);

    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT unit) override;
    FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT unit) override;
    FMOD_RESULT setPaused(bool paused) override;
    FMOD_RESULT getPaused(bool* paused) override;
    FMOD_RESULT getMute(bool* mute) override;
    FMOD_RESULT setMute(bool mute) override;
    FMOD_RESULT isPlaying(bool* playing) override;
    FMOD_RESULT getSpectrum(float* spectrumArray, int numValues, int channelOffset,
                            FMOD_DSP_FFT_WINDOW windowType) override;

    // The mixer's side. Adds the next `frames` frames to `out` (unless muted) and records them as
    // played, handed to the output now (or `playedFor` ago). It takes the mix lock itself, before
    // and after decoding, not during it; a block decoded while the channel was moved, paused or
    // stopped is dropped.
    void mixInto(float* out, std::size_t frames, Clock::duration playedFor = {});

    // For the system, which holds the mix lock.
    bool alive() const { return sound_ != nullptr; }
    StreamSound* sound() const { return sound_; }
    // From now on every call fails with `reason`.
    void stop(FMOD_RESULT reason);
    // Keeps the current position and restarts the clock from it (the manual clock switching).
    void holdCurrentPosition(Clock::time_point now);

private:
    bool running() const;
    std::uint64_t positionFrames(Clock::time_point now) const;
    void holdAt(std::uint64_t frame, Clock::time_point now);
    void copyRecentSamples(int channel, std::size_t count, float* out);

    std::mutex& lock_;
    StreamSound* sound_;
    FMOD_RESULT deadResult_ = FMOD_ERR_INVALID_HANDLE;
    bool paused_;
    bool muted_ = false;

    std::uint64_t played_ = 0;      // frames played before the block now playing
    std::uint64_t cursor_ = 0;      // next frame to hand to the output
    std::uint64_t blockFrames_ = 0; // size of the block now playing
    Clock::time_point blockStart_;
    bool reseek_ = true;            // the decoder must move to cursor_ before the next block
    std::uint64_t moves_ = 0;       // counts holdAt: a block decoded across one is stale

    std::vector<float> decoded_;        // the mixer's block
    std::vector<float> analysisBlock_;  // the manual clock's decoded samples
    SampleHistory history_;
    SpectrumAnalyser analyser_;
    std::vector<float> analysisInput_;
};

}  // namespace layer::music
