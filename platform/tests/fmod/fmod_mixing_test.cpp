// The layer's inner parts without the sound card: the decoder streams and seeks sample-exactly,
// and a channel counts as played only what it handed to the output, silences it when muted and
// still analyses it.
#include "channel.h"
#include "mp3_stream.h"
#include "sound.h"
#include "system.h"

#include "fmod_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace fmodtest;
using layer::music::kOutputChannels;

namespace {

TEST(Mp3Stream, SeekLandsOnTheSamplesThatReadingThroughGives) {
    layer::music::Mp3Stream stream;
    ASSERT_EQ(stream.open(kTones), FMOD_OK);
    ASSERT_EQ(stream.lengthFrames(), 3u * 44100u);

    // Read the whole track in blocks that do not divide the ring, so reads straddle its wrap.
    std::vector<float> track;
    std::vector<float> block(1000 * kOutputChannels);
    while (std::size_t got = stream.read(block.data(), 1000)) {
        track.insert(track.end(), block.begin(), block.begin() + got * kOutputChannels);
    }
    ASSERT_EQ(track.size(), stream.lengthFrames() * kOutputChannels);

    for (std::size_t frame : {0u, 12345u, 100000u, 132000u}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(stream.seek(frame));
        std::vector<float> part(3000 * kOutputChannels);
        std::size_t got = stream.read(part.data(), 3000);
        ASSERT_EQ(got, std::min<std::size_t>(3000, stream.lengthFrames() - frame));
        EXPECT_TRUE(std::equal(part.begin(), part.begin() + got * kOutputChannels,
                               track.begin() + frame * kOutputChannels));
    }
}

class Mixing : public ::testing::Test {
protected:
    static constexpr std::size_t kBlock = 882;  // 20 ms

    void SetUp() override { ASSERT_EQ(sound.open(kTones), FMOD_OK); }

    // Mixes one block handed over long enough ago to have played out.
    std::vector<float> mixPlayedBlock() {
        std::vector<float> out(kBlock * kOutputChannels, 0.0f);
        channel.mixInto(out.data(), kBlock, std::chrono::seconds(1));
        return out;
    }
    static float loudest(const std::vector<float>& samples) {
        float peak = 0.0f;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        return peak;
    }

    layer::music::FmodSystem system;  // never initialised: no output, the test mixes by hand
    layer::music::StreamSound sound{system};
    std::mutex mixLock;
    layer::music::MusicChannel channel{mixLock, &sound, false};
};

TEST_F(Mixing, PositionCountsWhatTheOutputWasHanded) {
    EXPECT_EQ(positionOf(&channel), 0u);
    mixPlayedBlock();
    EXPECT_EQ(positionOf(&channel), 20u);
    mixPlayedBlock();
    EXPECT_EQ(positionOf(&channel), 40u);

    // A block handed over just now counts as it plays, never past its end.
    std::vector<float> out(kBlock * kOutputChannels, 0.0f);
    channel.mixInto(out.data(), kBlock);
    unsigned int pos = positionOf(&channel);
    EXPECT_GE(pos, 40u);
    EXPECT_LE(pos, 60u);
}

TEST_F(Mixing, PausedChannelNeitherPlaysNorAdvances) {
    mixPlayedBlock();
    ASSERT_EQ(channel.setPaused(true), FMOD_OK);
    EXPECT_EQ(loudest(mixPlayedBlock()), 0.0f);
    EXPECT_EQ(positionOf(&channel), 20u);
}

TEST_F(Mixing, MuteSilencesTheOutputButNotTheSpectrum) {
    EXPECT_GT(loudest(mixPlayedBlock()), 0.9f);
    ASSERT_EQ(channel.setMute(true), FMOD_OK);
    EXPECT_EQ(loudest(mixPlayedBlock()), 0.0f);
    EXPECT_EQ(positionOf(&channel), 40u);

    std::vector<float> spectrum(64);
    ASSERT_EQ(channel.getSpectrum(spectrum.data(), 64, 0, FMOD_DSP_FFT_WINDOW_RECT), FMOD_OK);
    EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(), 3);
    EXPECT_GE(spectrum[3], 0.9f);
}

}  // namespace
