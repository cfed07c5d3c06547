// The manual music clock the engine's tests drive: positions move only when set, the spectrum
// depends on the position alone, and switching the clock keeps every channel where it is.
#include "fmod_test_support.h"

#include <layer/fmod_testing.h>

#include <algorithm>
#include <vector>

using namespace fmodtest;

namespace {

// The manual clock is switched through a free function with no system argument, so TearDown turns
// it off itself before the system is released.
class ManualClock : public PlayingTrack {
protected:
    void TearDown() override {
        layer::setManualMusicClock(false);
        PlayingTrack::TearDown();
    }
    std::vector<float> spectrum(int bins = 64) {
        // Bins start at -1, so any bin that getSpectrum leaves unwritten shows in the comparisons.
        std::vector<float> values(bins, -1.0f);
        EXPECT_EQ(channel->getSpectrum(values.data(), bins, 0, FMOD_DSP_FFT_WINDOW_RECT), FMOD_OK);
        return values;
    }
};

TEST_F(ManualClock, PositionMovesOnlyWhenSet) {
    layer::setManualMusicClock(true);
    EXPECT_TRUE(layer::manualMusicClock());
    play(kTones);
    sleepMs(150);
    // With the manual clock on, 150 ms of playing leave the position at 0.
    EXPECT_EQ(positionOf(channel), 0u);

    EXPECT_EQ(layer::setManualPosition(channel, 1234), FMOD_OK);
    sleepMs(100);
    EXPECT_EQ(positionOf(channel), 1234u);
    EXPECT_EQ(channel->setPosition(2500, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(positionOf(channel), 2500u);
    // 3000 ms is the full length of kTones (3 s). setManualPosition refuses it and keeps 2500.
    EXPECT_EQ(layer::setManualPosition(channel, 3000), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(positionOf(channel), 2500u);
    // Pausing and resuming do not move a manual position either.
    ASSERT_EQ(channel->setPaused(true), FMOD_OK);
    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    EXPECT_EQ(positionOf(channel), 2500u);
}

TEST_F(ManualClock, SpectrumDependsOnThePositionAlone) {
    layer::setManualMusicClock(true);
    play(kTones);
    std::vector<float> atStart = spectrum();
    // At position 0 nothing has been played, so every bin is 0.
    EXPECT_TRUE(std::all_of(atStart.begin(), atStart.end(), [](float v) { return v == 0.0f; }));

    ASSERT_EQ(layer::setManualPosition(channel, 1500), FMOD_OK);
    std::vector<float> first = spectrum();
    // Bin 3 holds the left 1000 Hz tone: 64 bins over 22050 Hz are about 344.5 Hz each, and 1000 /
    // 344.5 ≈ 2.9 rounds to 3.
    EXPECT_EQ(std::max_element(first.begin(), first.end()) - first.begin(), 3);
    EXPECT_GE(first[3], 0.9f);

    sleepMs(50);
    // Wall time passing does not change the spectrum; returning to 1500 gives back the very same
    // values.
    EXPECT_EQ(spectrum(), first);
    ASSERT_EQ(layer::setManualPosition(channel, 2200), FMOD_OK);
    std::vector<float> elsewhere = spectrum();
    ASSERT_EQ(layer::setManualPosition(channel, 1500), FMOD_OK);
    EXPECT_EQ(spectrum(), first);
    EXPECT_NE(elsewhere, first);  // another stretch of the sine: another phase, other leakage
}

TEST_F(ManualClock, SwitchingKeepsEveryChannelWhereItIs) {
    play(kTones);
    ASSERT_GE(waitForPosition(channel, 300), 300u);
    auto switchedAt = Clock::now();
    unsigned int before = positionOf(channel);
    layer::setManualMusicClock(true);
    unsigned int held = positionOf(channel);
    EXPECT_GE(held, before);
    // mostAdvanceMs(w) = w + w/4 + 40, so even a switch measured at 0 ms may have moved the
    // position by up to 40 ms.
    EXPECT_LE(held - before, mostAdvanceMs(msSince(switchedAt)));
    sleepMs(200);
    EXPECT_EQ(positionOf(channel), held);

    auto backAt = Clock::now();
    layer::setManualMusicClock(false);
    EXPECT_GE(positionOf(channel), held);
    unsigned int after = waitForPosition(channel, held + 50);
    long long wall = msSince(backAt);
    EXPECT_GE(after, held + 50);
    // For example, 60 ms of wall time allow at most 60 + 15 + 40 = 115 ms, well under the 200 ms
    // held; jumping ahead to make up the held time would fail here.
    EXPECT_LE(after - held, mostAdvanceMs(wall));  // the 200 ms held are not made up
}

TEST_F(ManualClock, LatestChannelIsTheOneLastPlayedUntilItsSystemGoes) {
    play(kTones);
    EXPECT_EQ(layer::latestChannel(), channel);
    // Clearing the pointer keeps TearDown from releasing the system a second time.
    system->release();
    system = nullptr;
    EXPECT_EQ(layer::latestChannel(), nullptr);
}

}  // namespace
