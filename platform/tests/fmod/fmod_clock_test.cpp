// The music clock under the real output (SDL's dummy driver when headless): it runs at about
// wall-clock speed, stops while paused, jumps on seek, refuses seeks out of the track, keeps
// running while muted and ends with the track.
#include "fmod_test_support.h"

#include <cstdlib>
#include <optional>
#include <string>

using namespace fmodtest;

namespace {

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class MusicClock : public PlayingTrack {};

TEST_F(MusicClock, AdvancesMonotonicallyAtAboutWallClockSpeed) {
    play(kTones);
    sleepMs(100);
    auto start = Clock::now();
    unsigned int first = positionOf(channel);
    unsigned int last = first;
    while (msSince(start) < 1000) {
        unsigned int pos = positionOf(channel);
        ASSERT_GE(pos, last);
        last = pos;
        sleepMs(2);
    }
    long long wall = msSince(start);
    // Generous below (a loaded machine starves the audio thread); above, the clock cannot pass
    // what the output has been handed, one short block ahead of wall time at most.
    EXPECT_GE(last - first, wall / 2);
    EXPECT_LE(last - first, wall + 40);
}

TEST_F(MusicClock, StopsWhilePausedAndGoesOnFromThere) {
    play(kTones);
    sleepMs(200);
    ASSERT_EQ(channel->setPaused(true), FMOD_OK);
    bool paused = false;
    ASSERT_EQ(channel->getPaused(&paused), FMOD_OK);
    EXPECT_TRUE(paused);
    unsigned int atPause = positionOf(channel);
    EXPECT_GT(atPause, 0u);
    sleepMs(300);
    EXPECT_EQ(positionOf(channel), atPause);

    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    sleepMs(300);
    unsigned int resumed = positionOf(channel);
    EXPECT_GT(resumed, atPause + 50);
    EXPECT_LT(resumed, atPause + 400);
}

TEST_F(MusicClock, SeekJumpsAtOnceWhilePlayingAndWhilePaused) {
    play(kTones);
    ASSERT_EQ(channel->setPosition(2000, FMOD_TIMEUNIT_MS), FMOD_OK);
    unsigned int afterSeek = positionOf(channel);
    EXPECT_GE(afterSeek, 2000u);
    EXPECT_LT(afterSeek, 2100u);

    ASSERT_EQ(channel->setPaused(true), FMOD_OK);
    ASSERT_EQ(channel->setPosition(500, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(positionOf(channel), 500u);
    sleepMs(100);
    EXPECT_EQ(positionOf(channel), 500u);

    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    sleepMs(200);
    unsigned int resumed = positionOf(channel);
    EXPECT_GT(resumed, 500u);
    EXPECT_LT(resumed, 1000u);
}

TEST_F(MusicClock, SeekOutsideTheTrackIsRefusedAndChangesNothing) {
    play(kTones, /*paused=*/true);
    unsigned int length = 0;
    ASSERT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(length, 3000u);  // gapless: the encoder's padding is not part of the track
    ASSERT_EQ(channel->setPosition(1234, FMOD_TIMEUNIT_MS), FMOD_OK);

    const unsigned int refused[] = {length, length + 1, 0u - 2500u, 0xFFFFFFFFu};
    for (unsigned int target : refused) {
        SCOPED_TRACE(target);
        EXPECT_EQ(channel->setPosition(target, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_PARAM);
        EXPECT_EQ(positionOf(channel), 1234u);
    }
    EXPECT_EQ(channel->setPosition(length - 1, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(positionOf(channel), length - 1);
}

TEST_F(MusicClock, KeepsRunningWhileMuted) {
    play(kTones);
    ASSERT_EQ(channel->setMute(true), FMOD_OK);
    bool mute = false;
    ASSERT_EQ(channel->getMute(&mute), FMOD_OK);
    EXPECT_TRUE(mute);
    unsigned int before = positionOf(channel);
    sleepMs(300);
    EXPECT_GT(positionOf(channel), before + 100);
    ASSERT_EQ(channel->setMute(false), FMOD_OK);
    ASSERT_EQ(channel->getMute(&mute), FMOD_OK);
    EXPECT_FALSE(mute);
}

TEST_F(MusicClock, ChannelEndsWithTheTrackAndItsCallsFailAfterwards) {
    play(kSilence);
    unsigned int length = 0;
    ASSERT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(length, 1000u);
    auto start = Clock::now();
    unsigned int lastGood = 0;
    FMOD_RESULT result = FMOD_OK;
    unsigned int pos = 0;
    while (msSince(start) < 5000) {
        pos = 0;
        result = channel->getPosition(&pos, FMOD_TIMEUNIT_MS);
        if (result != FMOD_OK) break;
        lastGood = pos;
        sleepMs(5);
    }
    ASSERT_EQ(result, FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(pos, 0u);  // left as it was
    EXPECT_GE(msSince(start), 900);
    EXPECT_GE(lastGood, length - 100);
    EXPECT_LE(lastGood, length);
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(channel->setPosition(0, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
}

TEST_F(MusicClock, PlayingTheStreamAgainTakesOverItsChannel) {
    play(kTones);
    ASSERT_EQ(channel->setPosition(2000, FMOD_TIMEUNIT_MS), FMOD_OK);
    FMOD::Channel* again = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, &again), FMOD_OK);
    ASSERT_NE(again, channel);
    unsigned int pos = 0;
    EXPECT_EQ(channel->getPosition(&pos, FMOD_TIMEUNIT_MS), FMOD_ERR_CHANNEL_STOLEN);
    EXPECT_LT(positionOf(again), 500u);
}

// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(MusicClock, WithoutAUsableDeviceTheClockStillRuns) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    play(kTones);
    sleepMs(300);
    EXPECT_GT(positionOf(channel), 100u);
}

}  // namespace
