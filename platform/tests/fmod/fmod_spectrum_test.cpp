// The spectrum of what the channel has played: peaks where the tones are, normalised so that a
// full-scale sine reads about 1, per channel, before the mute; bad requests are refused.
#include "fmod_test_support.h"

#include <algorithm>
#include <vector>

using namespace fmodtest;

namespace {

class Spectrum : public PlayingTrack {
protected:
    // Bins start at -1 so that unwritten bins show; a refused request fails the test through the
    // EXPECT.
    std::vector<float> read(int bins, int offset, FMOD_DSP_FFT_WINDOW window = FMOD_DSP_FFT_WINDOW_RECT) {
        std::vector<float> values(bins, -1.0f);
        EXPECT_EQ(channel->getSpectrum(values.data(), bins, offset, window), FMOD_OK);
        return values;
    }
};

int peakBin(const std::vector<float>& values) {
    // max_element returns the first of equal maxima, so a tie reports the lower bin.
    return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
}

struct ToneCase {
    int bins;
    int offset;     // 0 left (1000 Hz), 1 right (3000 Hz)
    // Worked: at 64 bins a bin is 22050 / 64 ≈ 344.5 Hz, so 1000 Hz gives 2.9 → 3 and 3000 Hz
    // gives 8.7 → 9. At 1024 bins a bin is ≈ 21.5 Hz, so 46.4 → 46 and 139.3 → 139.
    int peak;       // tone frequency / (22050 / bins), rounded
    float atLeast;  // the rectangular window loses some of a tone that falls between bins
    int otherTone;  // where the other channel's tone would show
};

TEST_F(Spectrum, PeaksInTheBinOfEachChannelsTone) {
    play(kTones);
    // Waiting for 300 ms of playing means the analysed stretch is all tone.
    ASSERT_GE(waitForPosition(channel, 300), 300u);
    const ToneCase cases[] = {
        {64, 0, 3, 0.9f, 9},
        {64, 1, 9, 0.75f, 3},
        {1024, 0, 46, 0.6f, 139},
        {1024, 1, 139, 0.6f, 46},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bins << " bins, channel " << c.offset);
        std::vector<float> values = read(c.bins, c.offset);
        EXPECT_EQ(peakBin(values), c.peak);
        EXPECT_GE(values[c.peak], c.atLeast);
        EXPECT_LE(values[c.peak], 1.0f);
        // The offset picks one channel, so the other channel's tone must barely show in its bin.
        EXPECT_LT(values[c.otherTone], 0.1f);
        EXPECT_GE(*std::min_element(values.begin(), values.end()), 0.0f);
    }
}

TEST_F(Spectrum, EveryWindowFindsTheTone) {
    play(kTones);
    ASSERT_GE(waitForPosition(channel, 300), 300u);
    for (auto window : {FMOD_DSP_FFT_WINDOW_RECT, FMOD_DSP_FFT_WINDOW_TRIANGLE, FMOD_DSP_FFT_WINDOW_HAMMING,
                        FMOD_DSP_FFT_WINDOW_HANNING, FMOD_DSP_FFT_WINDOW_BLACKMAN,
                        FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS}) {
        SCOPED_TRACE(window);
        std::vector<float> values = read(1024, 0, window);
        EXPECT_EQ(peakBin(values), 46);
        EXPECT_GE(values[46], 0.6f);
        EXPECT_LE(values[46], 1.0f);
    }
}

TEST_F(Spectrum, IsTakenBeforeTheMute) {
    play(kTones);
    // Mute is set before the channel has played much, yet the spectrum still shows the full tone.
    ASSERT_EQ(channel->setMute(true), FMOD_OK);
    ASSERT_GE(waitForPosition(channel, 300), 300u);
    std::vector<float> values = read(64, 0);
    EXPECT_EQ(peakBin(values), 3);
    EXPECT_GE(values[3], 0.9f);
}

TEST_F(Spectrum, IsZeroBeforeAnythingPlayedAndForSilence) {
    // Paused from the start, nothing has been played, so every bin reads exactly 0.
    play(kTones, /*paused=*/true);
    for (float v : read(64, 0)) EXPECT_EQ(v, 0.0f);

    system->release();
    // Clearing the pointer means that if play fails before storing a new system, TearDown does not
    // release the old one again.
    system = nullptr;
    play(kSilence);
    ASSERT_GE(waitForPosition(channel, 200), 200u);
    for (float v : read(256, 0)) EXPECT_LT(v, 1e-3f);
}

TEST_F(Spectrum, RefusesBadRequestsAndLeavesTheBufferAlone) {
    play(kTones);
    struct Request {
        int bins;
        int offset;
        int window;
    };
    // Refused: bin counts 0, 32, 63, 100, 16384 and -64; offsets -1 and 2; windows 6 and -1. Every
    // refusal must return FMOD_ERR_INVALID_PARAM without touching the buffer.
    const Request refused[] = {
        {0, 0, 0}, {32, 0, 0}, {63, 0, 0}, {100, 0, 0}, {16384, 0, 0}, {-64, 0, 0},
        {64, -1, 0}, {64, 2, 0}, {64, 0, 6}, {64, 0, -1},
    };
    // 16384 floats hold even the largest request, so no refused call can write outside the buffer.
    std::vector<float> values(16384, 7.0f);
    for (const Request& r : refused) {
        SCOPED_TRACE(testing::Message() << r.bins << " bins, offset " << r.offset << ", window " << r.window);
        EXPECT_EQ(channel->getSpectrum(values.data(), r.bins, r.offset, static_cast<FMOD_DSP_FFT_WINDOW>(r.window)),
                  FMOD_ERR_INVALID_PARAM);
    }
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](float v) { return v == 7.0f; }));
    EXPECT_EQ(channel->getSpectrum(nullptr, 64, 0, FMOD_DSP_FFT_WINDOW_RECT), FMOD_ERR_INVALID_PARAM);
    // 8192 bins at offset 1 are accepted.
    EXPECT_EQ(channel->getSpectrum(values.data(), 8192, 1, FMOD_DSP_FFT_WINDOW_RECT), FMOD_OK);
}

}  // namespace
