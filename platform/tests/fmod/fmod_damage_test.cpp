// Damaged tracks: the decoder opens them by reading the file a window at a time (a hole of a
// sparse file not at all), plays every frame the damage left whole, and decodes with no lock
// held that the engine's calls on the channel wait for.
#include "channel.h"
#include "mp3_stream.h"
#include "sound.h"
#include "system.h"

#include "fmod_test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace fmodtest;
using layer::music::kOutputChannels;
using layer::music::kSampleRate;

namespace {

constexpr std::uint64_t kMiB = 1 << 20;

std::string trackBytes() {
    std::ifstream in(kTones, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A file written piece by piece; a hole is left unwritten, as in a sparse file.
class TrackFile {
public:
    explicit TrackFile(const std::string& name)
        : path_((std::filesystem::temp_directory_path() / ("fmod_damage_" + name + ".mp3")).string()),
          fd_(open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {}
    ~TrackFile() { std::filesystem::remove(path_); }

    TrackFile& bytes(const std::string& data) {
        EXPECT_EQ(pwrite(fd_, data.data(), data.size(), static_cast<off_t>(end_)), static_cast<ssize_t>(data.size()));
        end_ += data.size();
        return *this;
    }
    TrackFile& hole(std::uint64_t size) {
        end_ += size;
        EXPECT_EQ(ftruncate(fd_, static_cast<off_t>(end_)), 0);
        return *this;
    }
    const std::string& close() {
        ::close(fd_);
        return path_;
    }

private:
    std::string path_;
    int fd_;
    std::uint64_t end_ = 0;
};

// What this process has read so far: read() calls and bytes.
struct ReadCount {
    std::uint64_t calls = 0, bytes = 0;
    static ReadCount now() {
        std::ifstream io("/proc/self/io");
        ReadCount count;
        std::string key;
        std::uint64_t value = 0;
        while (io >> key >> value) {
            if (key == "syscr:") count.calls = value;
            if (key == "rchar:") count.bytes = value;
        }
        return count;
    }
};

std::uint64_t decodeToEnd(layer::music::Mp3Stream& stream) {
    std::vector<float> block(4096 * kOutputChannels);
    std::uint64_t frames = 0;
    while (std::size_t got = stream.read(block.data(), 4096)) frames += got;
    return frames;
}

// The 3-second tones track with its Info frame's frame count raised to over two billion.
std::string infoFrameClaimingBillions(std::string track) {
    const std::size_t info = track.find("Info");
    if (info == std::string::npos || (track[info + 7] & 1) == 0) ADD_FAILURE() << "no frame count in the Info frame";
    else track.replace(info + 8, 4, "\x7f\xff\xff\xff");
    return track;
}

// An ID3v2 tag of `content`, which is sync-safe in size only.
std::string id3v2Tag(const std::string& content) {
    std::string tag = "ID3\x03";
    tag += std::string("\0\0", 2);
    for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((content.size() >> shift) & 0x7f);
    return tag + content;
}

TEST(DamagedTrack, OpensReadingAWindowAtATimeAndPlaysWhatIsLeftWhole) {
    const std::string track = trackBytes();
    ASSERT_GT(track.size(), 30000u);
    const std::size_t second = track.size() / 3;  // the track is 3 s at a constant bit rate
    const std::string before = track.substr(0, second), after = track.substr(second);
    const double kSecond = kSampleRate;

    const struct {
        const char* name;
        std::function<void(TrackFile&)> write;
        FMOD_RESULT opens;
        double minSeconds, maxSeconds;  // decoded, and the length the stream gives
        std::uint64_t maxBytesRead;     // 0: no bound beyond the file's size
    } cases[] = {
        {"zeros_hole_1GiB_at_1s", [&](TrackFile& f) { f.bytes(before).hole(1024 * kMiB).bytes(after); },
         FMOD_OK, 2.9, 3.0, 8 * kMiB},
        {"zeros_hole_16MiB_first", [&](TrackFile& f) { f.hole(16 * kMiB).bytes(track); }, FMOD_OK, 3.0, 3.0,
         8 * kMiB},
        {"zeros_written_4MiB_at_1s", [&](TrackFile& f) { f.bytes(before).bytes(std::string(4 * kMiB, '\0')).bytes(after); },
         FMOD_OK, 2.9, 3.0, 0},
        {"random_4MiB_at_1s", [&](TrackFile& f) { f.bytes(before).bytes(randomBytes(4 * kMiB, 1)).bytes(after); },
         FMOD_OK, 2.9, 3.1, 0},
        {"0xff_1MiB_at_1s", [&](TrackFile& f) { f.bytes(before).bytes(std::string(kMiB, '\xff')).bytes(after); },
         FMOD_OK, 2.9, 3.0, 0},
        // 4 KiB of a 36 KiB track: about 13 of its 115 frames.
        {"random_4KiB_over_1s", [&](TrackFile& f) { f.bytes(before).bytes(randomBytes(4096, 2)).bytes(after.substr(4096)); },
         FMOD_OK, 2.5, 2.8, 0},
        {"cut_after_1s", [&](TrackFile& f) { f.bytes(before); }, FMOD_OK, 0.9, 1.0, 0},
        {"frames_inside_an_id3v2_tag", [&](TrackFile& f) { f.bytes(id3v2Tag(track.substr(0, 5000))).bytes(track); },
         FMOD_OK, 3.0, 3.0, 0},
        // Read as plain frames: the encoder's delay and padding are then heard, about 0.05 s.
        {"info_frame_claiming_billions", [&](TrackFile& f) { f.bytes(infoFrameClaimingBillions(track)); }, FMOD_OK,
         3.0, 3.1, 0},
        {"random_only_4MiB", [&](TrackFile& f) { f.bytes(randomBytes(4 * kMiB, 3)); }, FMOD_ERR_FORMAT, 0, 0, 0},
        {"zeros_hole_only_1GiB", [&](TrackFile& f) { f.hole(1024 * kMiB); }, FMOD_ERR_FORMAT, 0, 0, 8 * kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackFile file(c.name);
        c.write(file);
        const std::string& path = file.close();

        const ReadCount start = ReadCount::now();
        layer::music::Mp3Stream stream;
        testing::internal::CaptureStderr();
        ASSERT_EQ(stream.open(path), c.opens);
        testing::internal::GetCapturedStderr();
        if (c.opens == FMOD_OK) {
            const double decoded = static_cast<double>(decodeToEnd(stream)) / kSecond;
            const double length = static_cast<double>(stream.lengthFrames()) / kSecond;
            EXPECT_GE(decoded, c.minSeconds - 0.001);
            EXPECT_LE(decoded, c.maxSeconds + 0.001);
            EXPECT_GE(length, c.minSeconds - 0.001);
            EXPECT_LE(length, c.maxSeconds + 0.001);
        }
        const ReadCount end = ReadCount::now();
        // One read() per byte of damage would be millions here.
        EXPECT_LT(end.calls - start.calls, 200u);
        if (c.maxBytesRead) {
            EXPECT_LT(end.bytes - start.bytes, c.maxBytesRead);
        }
    }
}

// Seeks across a damaged stretch land where reading through lands.
TEST(DamagedTrack, SeeksAcrossTheDamageLandOnTheSamplesReadingThroughGives) {
    const std::string track = trackBytes();
    const std::size_t second = track.size() / 3;
    TrackFile file("seek");
    file.bytes(track.substr(0, second)).bytes(randomBytes(64 * 1024, 4)).hole(64 * kMiB).bytes(track.substr(second));
    layer::music::Mp3Stream stream;
    ASSERT_EQ(stream.open(file.close()), FMOD_OK);
    std::vector<float> whole(stream.lengthFrames() * kOutputChannels);
    ASSERT_EQ(stream.read(whole.data(), stream.lengthFrames()), stream.lengthFrames());
    for (std::uint64_t frame : {44100u, 50000u, 120000u, 10u}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(stream.seek(frame));
        std::vector<float> part(2000 * kOutputChannels);
        ASSERT_EQ(stream.read(part.data(), 2000), 2000u);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(frame * kOutputChannels)));
    }
}

// The mixer decodes a block spanning damaged stretches (a minute of music between them) while
// the engine's thread asks for the position: its calls return all the while.
TEST(DamagedTrack, PositionIsAnsweredWhileTheMixerDecodes) {
    const std::string track = trackBytes();
    TrackFile file("mixing");
    for (int i = 0; i < 20; ++i) file.bytes(track).bytes(randomBytes(256 * 1024, 10 + i)).hole(16 * kMiB);
    layer::music::FmodSystem system;  // never initialised: no output, the test mixes by hand
    layer::music::StreamSound sound{system};
    ASSERT_EQ(sound.open(file.close().c_str()), FMOD_OK);
    std::mutex mixLock;
    layer::music::MusicChannel channel{mixLock, &sound, false};

    const std::size_t frames = 55 * kSampleRate;
    std::vector<float> out(frames * kOutputChannels, 0.0f);
    std::atomic<bool> started{false}, mixed{false};
    std::thread mixer([&] {
        started = true;
        channel.mixInto(out.data(), frames);
        mixed = true;
    });
    while (!started) std::this_thread::yield();
    int answeredWhileMixing = 0;
    while (!mixed) {
        unsigned int position = 0;
        ASSERT_EQ(channel.getPosition(&position, FMOD_TIMEUNIT_MS), FMOD_OK);
        if (!mixed) ++answeredWhileMixing;
    }
    mixer.join();
    // Decoding 55 s of music takes many milliseconds; one call takes well under one.
    EXPECT_GT(answeredWhileMixing, 100);
    // The music after the last damaged stretch was decoded: its last second is the full-scale tones.
    float loudest = 0.0f;
    for (std::size_t i = (frames - kSampleRate) * kOutputChannels; i < out.size(); ++i)
        loudest = std::max(loudest, std::abs(out[i]));
    EXPECT_GT(loudest, 0.9f);
}

}  // namespace
