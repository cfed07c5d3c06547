/*
 * Runs the whole program through WinMain with the music linked into data/. The client logs which
 * of its entry points the engine calls, changes the init options, and moves the FMOD channel's
 * manual position on by one second in each update. That position drives the demo time. The checks
 * cover the call order, the defaults the engine offered, one update per second from 0 to 48 s, the
 * exact start-up log, the FPS lines and the shutdown log.
 */
#include <gtest/gtest.h>
#include <layer/fmod_testing.h>
#include <layer/win32_testing.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/logger.h"
#include "demo/client.h"
#include "demo/d3dwindow.h"
#include "demo/spectrum.h"
#include "spine_fixture.h"

// A client that records the engine's calls and moves the music on by one second per frame.
namespace {

// Entry-point names in call order. A run of consecutive updates is added only once, not once per
// frame.
std::vector<std::string> clientCalls;
// A copy of the options as the engine handed them in, before this client changed them.
InitOptions defaultsSeen{};
std::vector<float> demoTimes;
int ticks = 0;
// Set if the loading-screen flag was ever up during any update.
bool loadingWhileUpdating = false;
// Whether the global spectrum was already set when orvel_init ran.
bool spectrumBeforeInit = false;

}  // namespace

void orvel_initOptions(InitOptions* options) {
    clientCalls.push_back("orvel_initOptions");
    defaultsSeen = *options;
    options->fullscreen = false;
    options->width = 1366;
    options->height = 768;
    // Divides in double and then narrows. 1366 / 768 is about 1.7786, which the start-up log
    // prints as 1.78.
    options->aspectRatio = static_cast<float>(static_cast<double>(options->width) / options->height);
    options->title = "Velmora";
}

void orvel_init() {
    clientCalls.push_back("orvel_init");
    spectrumBeforeInit = spectrum != nullptr;
    // From here the channel's position moves only when the test sets it, so each frame's demo time
    // is exactly what the previous update chose.
    layer::setManualMusicClock(true);
}

void orvel_update(float, float demoTime) {
    // Compares with the last entry, which orvel_init has already added before the first update, so
    // the list stays four entries long however many frames run.
    if (clientCalls.back() != "orvel_update") {
        clientCalls.push_back("orvel_update");
    }
    demoTimes.push_back(demoTime);
    loadingWhileUpdating = loadingWhileUpdating || loadingScreenActive;
    unsigned int position = 0;
    FMOD::Channel* channel = layer::latestChannel();
    channel->getPosition(&position, FMOD_TIMEUNIT_MS);
    // Position 0 becomes 1000 ms, then 2000 ms and so on, so the next update sees a demo time one
    // second later.
    layer::setManualPosition(channel, position + 1000);
}

void orvel_cleanup() {
    clientCalls.push_back("orvel_cleanup");
}

// Counts loading-screen ticks, which are checked against the number of start-up log lines.
void loadingScreenTick() {
    ticks++;
}

namespace {

TEST(EngineRun, StartsUpPlaysFortyEightSecondsAndShutsDownInOrder) {
    spine::ScratchDirectory scratch;
    std::filesystem::create_directory("data");
    // A link rather than a copy, pointing at the path given by the ORVEL_TEST_MUSIC macro.
    std::filesystem::create_symlink(ORVEL_TEST_MUSIC, "data/kelvara.mp3");
    layer::captureMessageBoxes(true);

    EXPECT_EQ(WinMain(GetModuleHandleA(NULL), NULL, nullptr, SW_SHOW), 0);

    EXPECT_EQ(clientCalls,
              (std::vector<std::string>{"orvel_initOptions", "orvel_init", "orvel_update", "orvel_cleanup"}));
    EXPECT_EQ(defaultsSeen.width, 640);
    EXPECT_EQ(defaultsSeen.height, 480);
    EXPECT_EQ(defaultsSeen.bpp, 32);
    EXPECT_FALSE(defaultsSeen.fullscreen);
    EXPECT_STREQ(defaultsSeen.title, "orvel 08");
    // This is 640 / 480 as a float. The defaults are checked field by field because the client
    // overwrote every one of them except bpp.
    EXPECT_EQ(defaultsSeen.aspectRatio, 1.3333334f);
    EXPECT_TRUE(spectrumBeforeInit);
    EXPECT_FALSE(loadingWhileUpdating);

    // One frame per second of music, from 0 to the frame that reaches 48 s.
    ASSERT_EQ(demoTimes.size(), 49u);
    EXPECT_EQ(demoTimes.front(), 0.0f);
    EXPECT_EQ(demoTimes.back(), 48.0f);

    const std::vector<std::string> log = spine::readLines("log.txt");
    const std::vector<std::string> startUp{
        " --- Orvel Graphics & Demo Engine --- ",
        "Log opened.",
        "Log:\tProgram start.",
        "Log:\tSome compiled-in options follows: ",
        "Log:\tPROMPT_WARNINGS:\t1",
        "Log:\tPROMPT_ERRORS:\t\t1",
        "Log:\tPROMPT_DX_ERRORS:\t1",
        "Log:\tBREAK_ON_WARNING:\t1",
        "Log:\tBREAK_ON_ERROR:\t\t1",
        "Log:\tBREAK_ON_DX_ERROR:\t1",
        "Log:\t32-bit index buffers turned on.",
        "Log:\tThis is debug build.",
        "Log:\t---",
        "Log:\tInit options follows:",
        "Log:\twidth:\t\t1366",
        "Log:\theight:\t\t768",
        "Log:\tbpp:\t\t32",
        "Log:\tfullscreen:\t0",
        "Log:\ttitle:\t\t\"Velmora\"",
        "Log:\taspectRatio:\t1.78",
        "Log:\tAttempting to create a window.",
        "Log:\tAttempting to initialize window.",
        "Log:\tCreating ResourceHandler instance.",
        "Log:\tResourceHandler created.",
        "Log:\tDoing some FMOD stuff",
        "Log:\tQuerying init options from client.",
        "Log:\t-> orvel_init()",
        "Log:\t<- orvel_init()",
        "Log:\tPlaying the music",
        "Log:\tEntering main loop. * * * * * * * * * * * * * * * * *",
    };
    // ASSERT rather than EXPECT, because the iterator arithmetic below would run past the end of a
    // shorter log.
    ASSERT_GE(log.size(), startUp.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + startUp.size()), startUp);
    // Every log line up to the return of orvel_init ticked the loading screen, and no later one.
    EXPECT_EQ(ticks, 26);

    std::vector<std::string> frameRates;
    std::vector<std::string> shutdown;
    for (auto line = log.begin() + startUp.size(); line != log.end(); ++line) {
        // rfind from position 0 is a prefix test: it matches only at the start of the line.
        if (line->rfind("Log:\tFPS @ ", 0) == 0) {
            frameRates.push_back(*line);
        } else if (line->rfind("Log:\tCleaning up ", 0) != 0) {  // the owned resources' count lines
            shutdown.push_back(*line);
        }
    }
    // Seven frames of 1 s sum to 6 s first; then six frames each time.
    ASSERT_EQ(frameRates.size(), 8u);
    // Seven frames over 6 s is about 1.17 frames per second, printed with one decimal as 1.2. Each
    // later line averages six frames over 6 s, giving 1.0.
    EXPECT_EQ(frameRates.front(), "Log:\tFPS @ 6.0s: 1.2");
    EXPECT_EQ(frameRates.back(), "Log:\tFPS @ 48.0s: 1.0");
    EXPECT_EQ(shutdown, (std::vector<std::string>{"Log:\tExited main loop. * * * * * * * * * * * * * * * * *",
                                                  "Log:\t-> orvel_cleanup()", "Log:\t<- orvel_cleanup()",
                                                  "Log:\tDeleting EffectHandler.",
                                                  "Log:\tAttempting to clean up resources.",
                                                  "Log:\tResourceHandler::cleanup", "Log:\tReleasing D3D device.",
                                                  "Log:\tResourceHandler destroyed.", "Log:\tDeleting window instance.",
                                                  "Log:\tReleasing logger.", "Closing the log..."}));
    // A prompted warning or error would be captured here; the window tests show that such a prompt
    // goes through a message box.
    EXPECT_TRUE(layer::capturedMessageBoxes().empty());
}

}  // namespace
