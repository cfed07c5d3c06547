// The music clock under the real output (SDL's dummy driver when headless): it runs at about
// wall-clock speed, stops while paused, jumps on seek, refuses seeks out of the track, keeps
// running while muted and ends with the track.
#include "fmod_test_support.h"

#include "scoped_variable.h"

using namespace fmodtest;

namespace {

class MusicClock : public PlayingTrack {};

TEST_F(MusicClock, AdvancesMonotonicallyAtAboutWallClockSpeed) {
    auto played = Clock::now();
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
    // Generous below (a loaded machine starves the audio thread). Above, the output is never
    // handed blocks ahead of wall time since it started, though it may catch up within a window.
    EXPECT_GE(last - first, wall / 2);
    EXPECT_LE(last - first, mostAdvanceMs(wall));
    EXPECT_LE(last, msSince(played) + 40);
}

TEST_F(MusicClock, StopsWhilePausedAndGoesOnFromThere) {
    play(kTones);
    ASSERT_GE(waitForPosition(channel, 200), 200u);
    ASSERT_EQ(channel->setPaused(true), FMOD_OK);
    bool paused = false;
    ASSERT_EQ(channel->getPaused(&paused), FMOD_OK);
    EXPECT_TRUE(paused);
    unsigned int atPause = positionOf(channel);
    EXPECT_GE(atPause, 200u);
    sleepMs(300);
    EXPECT_EQ(positionOf(channel), atPause);

    // Goes on from where it stopped, not from where it would be had it not: far less than the
    // 300 ms paused.
    auto resumedAt = Clock::now();
    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    unsigned int resumed = waitForPosition(channel, atPause + 50);
    long long wall = msSince(resumedAt);
    EXPECT_GE(resumed, atPause + 50);
    EXPECT_LE(resumed - atPause, mostAdvanceMs(wall));
}

TEST_F(MusicClock, SeekJumpsAtOnceWhilePlayingAndWhilePaused) {
    play(kTones);
    auto seekAt = Clock::now();
    ASSERT_EQ(channel->setPosition(2000, FMOD_TIMEUNIT_MS), FMOD_OK);
    unsigned int afterSeek = positionOf(channel);
    long long wall = msSince(seekAt);
    EXPECT_GE(afterSeek, 2000u);
    EXPECT_LE(afterSeek - 2000, mostAdvanceMs(wall));

    ASSERT_EQ(channel->setPaused(true), FMOD_OK);
    ASSERT_EQ(channel->setPosition(500, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(positionOf(channel), 500u);
    sleepMs(100);
    EXPECT_EQ(positionOf(channel), 500u);

    auto resumedAt = Clock::now();
    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    unsigned int resumed = waitForPosition(channel, 600);
    wall = msSince(resumedAt);
    EXPECT_GE(resumed, 600u);
    EXPECT_LE(resumed - 500, mostAdvanceMs(wall));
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
    EXPECT_GE(waitForPosition(channel, before + 100), before + 100);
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
    auto lastGoodAt = start;
    unsigned int lastGood = 0;
    FMOD_RESULT result = FMOD_OK;
    unsigned int pos = 0;
    while (msSince(start) < kPatienceMs) {
        pos = 0;
        result = channel->getPosition(&pos, FMOD_TIMEUNIT_MS);
        if (result != FMOD_OK) break;
        lastGood = pos;
        lastGoodAt = Clock::now();
        sleepMs(5);
    }
    ASSERT_EQ(result, FMOD_ERR_INVALID_HANDLE);
    long long sinceLastGood = msSince(lastGoodAt);
    EXPECT_EQ(pos, 0u);  // left as it was
    EXPECT_GE(msSince(start), 900);
    // Ended no earlier than its clock could have reached the end after the last good reading.
    EXPECT_GE(lastGood + mostAdvanceMs(sinceLastGood), length);
    EXPECT_LE(lastGood, length);
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(channel->setPosition(0, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
}

TEST_F(MusicClock, PlayingTheStreamAgainTakesOverItsChannel) {
    play(kTones);
    ASSERT_EQ(channel->setPosition(2000, FMOD_TIMEUNIT_MS), FMOD_OK);
    FMOD::Channel* again = nullptr;
    auto playedAt = Clock::now();
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, &again), FMOD_OK);
    ASSERT_NE(again, channel);
    unsigned int pos = 0;
    EXPECT_EQ(channel->getPosition(&pos, FMOD_TIMEUNIT_MS), FMOD_ERR_CHANNEL_STOLEN);
    unsigned int fromStart = positionOf(again);
    EXPECT_LE(fromStart, mostAdvanceMs(msSince(playedAt)));  // far below the 2000 of the old one
}

TEST_F(MusicClock, WithoutAUsableDeviceTheClockStillRuns) {
    layer::ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
    play(kTones);
    EXPECT_GE(waitForPosition(channel, 100), 100u);
}

}  // namespace
