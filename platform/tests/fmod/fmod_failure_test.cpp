// What the engine gets when the music cannot be played: error codes, and objects that are never
// null and whose calls all fail, leaving their out-parameters alone.
#include "fmod_test_support.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace fmodtest;

namespace {

// Fixture that makes and initialises a system in SetUp but plays nothing, so each test makes its
// own stream; the inherited TearDown releases the system.
class FailingTrack : public PlayingTrack {
protected:
    void SetUp() override {
        ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
        // One channel is enough, as each test here plays at most one sound at a time.
        ASSERT_EQ(system->init(1, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    }
};

// Every call on a dead channel fails and writes nothing.
void expectInertChannel(FMOD::Channel* channel, FMOD_RESULT expected) {
    // A null channel would fail here rather than crash below: the layer must hand back an object
    // even when it cannot play.
    ASSERT_NE(channel, nullptr);
    // These start values act as sentinels: if a failing call writes to its out-parameter and
    // changes one, the checks at the end show it.
    unsigned int pos = 0;
    bool flag = true;
    std::vector<float> values(64, 7.0f);
    EXPECT_EQ(channel->getPosition(&pos, FMOD_TIMEUNIT_MS), expected);
    EXPECT_EQ(channel->setPosition(1000, FMOD_TIMEUNIT_MS), expected);
    EXPECT_EQ(channel->setPaused(true), expected);
    EXPECT_EQ(channel->getPaused(&flag), expected);
    EXPECT_EQ(channel->getMute(&flag), expected);
    EXPECT_EQ(channel->setMute(true), expected);
    EXPECT_EQ(channel->isPlaying(&flag), expected);
    // 64 bins at offset 0 with the rectangular window is a request the spectrum tests accept on a
    // live channel, so a failure here comes from the dead channel, not from bad parameters.
    EXPECT_EQ(channel->getSpectrum(values.data(), 64, 0, FMOD_DSP_FFT_WINDOW_RECT), expected);
    EXPECT_EQ(pos, 0u);
    EXPECT_TRUE(flag);
    for (float v : values) EXPECT_EQ(v, 7.0f);
}

// createStream reports not-found but still stores a non-null sound; that sound's calls, and the
// channel playSound hands back for it, all fail with FMOD_ERR_INVALID_HANDLE.
TEST_F(FailingTrack, MissingFileGivesInertSoundAndChannel) {
    EXPECT_EQ(system->createStream("data/no-such-track.mp3", FMOD_SOFTWARE | FMOD_2D, nullptr, &sound),
              FMOD_ERR_FILE_NOTFOUND);
    ASSERT_NE(sound, nullptr);
    // 77 is a sentinel: the failing getLength must leave it as it was.
    unsigned int length = 77;
    EXPECT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(length, 77u);
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_ERR_INVALID_HANDLE);
    expectInertChannel(channel, FMOD_ERR_INVALID_HANDLE);
}

TEST_F(FailingTrack, FileWithoutMp3AudioIsAFormatError) {
    auto path = std::filesystem::temp_directory_path() / "fmod_test_not_an_mp3.mp3";
    // The temporary ofstream is closed at the end of this statement, so the text is on disk before
    // createStream reads it.
    std::ofstream(path) << "This is a text file, not a track.\n";
    EXPECT_EQ(system->createStream(path.c_str(), FMOD_SOFTWARE | FMOD_2D, nullptr, &sound), FMOD_ERR_FORMAT);
    // The file is removed before the asserts, so an early return from ASSERT_NE cannot leave it
    // behind.
    std::filesystem::remove(path);
    ASSERT_NE(sound, nullptr);
    // Only "not OK" is asked of playSound here; what it must do is still hand back a dead channel.
    EXPECT_NE(system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    expectInertChannel(channel, FMOD_ERR_INVALID_HANDLE);
}

// Said on standard error with the file's name and the reason; nothing waits on a FIFO.
TEST_F(FailingTrack, ATrackThatCannotBeOpenedIsReportedByName) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "fmod_test_unopened";
    // The folder name is fixed, so a leftover from an earlier run is removed first; otherwise
    // mkfifo below would fail because the name exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string fifo = (folder / "fifo.mp3").string(), text = (folder / "text.mp3").string();
    // Opening a FIFO for reading blocks until a writer appears, so the test would hang if the
    // layer opened it plainly. The expected report shows it is refused as not a regular file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer
    std::ofstream(text) << "This is a text file, not a track.\n";
    const struct {
        std::string name;
        FMOD_RESULT result;
        std::string report;
    } cases[] = {
        {"data/no-such-track.mp3", FMOD_ERR_FILE_NOTFOUND, "cannot open: No such file or directory"},
        {fifo, FMOD_ERR_FILE_NOTFOUND, "not a regular file; not read"},
        {folder.string(), FMOD_ERR_FILE_NOTFOUND, "not a regular file; not read"},
        {text, FMOD_ERR_FORMAT, "no MP3 audio in it; not played"},
    };
    // Each case captures standard error around one createStream. For example, the missing file
    // must print exactly: music "data/no-such-track.mp3": cannot open: No such file or directory.
    // The FIFO and the folder give not-found rather than a code of their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(system->createStream(c.name.c_str(), FMOD_SOFTWARE | FMOD_2D, nullptr, &sound), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "music \"" + c.name + "\": " + c.report + "\n");
    }
    // This is reached only if no ASSERT returned early.
    std::filesystem::remove_all(folder);
}

TEST_F(FailingTrack, BackslashSeparatesFoldersAsSlashDoes) {
    // The same file as kTones, written with a backslash, must open and play.
    EXPECT_EQ(system->createStream("data\\tones_3s.mp3", FMOD_SOFTWARE | FMOD_2D, nullptr, &sound), FMOD_OK);
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
}

TEST_F(FailingTrack, ReleasedSoundEndsItsChannel) {
    ASSERT_EQ(system->createStream(kTones, FMOD_SOFTWARE | FMOD_2D, nullptr, &sound), FMOD_OK);
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    // The 50 ms let the channel start playing before its sound is released.
    sleepMs(50);
    EXPECT_EQ(sound->release(), FMOD_OK);
    expectInertChannel(channel, FMOD_ERR_INVALID_HANDLE);
    // The sound pointer stays non-null after release, but it is dead: a second release fails, and
    // so does playing it again.
    EXPECT_EQ(sound->release(), FMOD_ERR_INVALID_HANDLE);
    EXPECT_NE(system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
}

// System made but not initialised. createStream and playSound refuse with FMOD_ERR_UNINITIALIZED
// yet hand back non-null dead objects. Init then works once, a second init is refused, and update
// and release still succeed.
TEST(FmodSystem, RefusesWorkBeforeInitAndASecondInit) {
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    FMOD::Sound* sound = nullptr;
    // kTones exists, so the error comes from the missing init alone.
    EXPECT_EQ(system->createStream(kTones, FMOD_SOFTWARE | FMOD_2D, nullptr, &sound), FMOD_ERR_UNINITIALIZED);
    ASSERT_NE(sound, nullptr);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_ERR_UNINITIALIZED);
    expectInertChannel(channel, FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(system->init(1, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(system->init(1, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZATION);
    EXPECT_EQ(system->update(), FMOD_OK);
    EXPECT_EQ(system->release(), FMOD_OK);
}

}  // namespace
