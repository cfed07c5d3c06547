// Shared helpers of the music-layer tests: a system with one played track, and waiting.
#pragma once

#include <fmod.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fmodtest {

constexpr const char* kTones = "data/tones_3s.mp3";      // 1000 Hz left, 3000 Hz right, 3 s
constexpr const char* kSilence = "data/silence_1s.mp3";  // 1 s

using Clock = std::chrono::steady_clock;

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

inline unsigned int positionOf(FMOD::Channel* channel) {
    unsigned int pos = 0;
    EXPECT_EQ(channel->getPosition(&pos, FMOD_TIMEUNIT_MS), FMOD_OK);
    return pos;
}

// How long a loaded machine may starve the audio thread before a wait counts as stuck.
constexpr long long kPatienceMs = 20000;

// Polls until `channel` has played to `ms`, or patience runs out; returns the position then.
inline unsigned int waitForPosition(FMOD::Channel* channel, unsigned int ms) {
    auto start = Clock::now();
    unsigned int pos = positionOf(channel);
    while (pos < ms && msSince(start) < kPatienceMs) {
        sleepMs(2);
        pos = positionOf(channel);
    }
    return pos;
}

// The most the clock may advance in `wallMs` of measured wall time. It follows the blocks handed
// to the output, one of which may be ahead; after a stall the dummy driver catches up by handing
// a 5.8 ms block every 5 ms.
inline long long mostAdvanceMs(long long wallMs) { return wallMs + wallMs / 4 + 40; }

// A system with one channel playing `track` (as the engine starts its music).
class PlayingTrack : public ::testing::Test {
protected:
    void play(const char* track, bool paused = false) {
        ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
        ASSERT_EQ(system->init(1, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
        ASSERT_EQ(system->createStream(track, FMOD_SOFTWARE | FMOD_2D, nullptr, &sound), FMOD_OK);
        ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, paused, &channel), FMOD_OK);
    }
    void TearDown() override {
        if (system) system->release();
    }

    FMOD::System* system = nullptr;
    FMOD::Sound* sound = nullptr;
    FMOD::Channel* channel = nullptr;
};

}  // namespace fmodtest
