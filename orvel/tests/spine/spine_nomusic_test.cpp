/*
 * Runs the whole program through WinMain in an empty scratch directory, with a client whose update
 * records each demo time and posts Escape to the engine's window on the fourth call. With no music
 * file the demo time stays 0, and the log must end with the quit request, the main-loop exit and
 * the closing line.
 */
#include <gtest/gtest.h>
#include <layer/win32_testing.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/logger.h"
#include "demo/client.h"
#include "demo/d3dwindow.h"
#include "spine_fixture.h"

// A client that presses Escape on its fourth frame.
namespace {

std::vector<float> demoTimes;

}  // namespace

void orvel_initOptions(InitOptions*) {}
void orvel_init() {}

void orvel_update(float, float demoTime) {
    demoTimes.push_back(demoTime);
    // The fourth recorded frame posts the key, and the engine then quits, so the test expects
    // exactly four updates.
    if (demoTimes.size() == 4) {
        PostMessageA(activeWindow->getImpl()->windowHwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    }
}

void orvel_cleanup() {}
void loadingScreenTick() {}

namespace {

TEST(EngineRunWithoutMusic, StaysAtTimeZeroUntilEscape) {
    spine::ScratchDirectory scratch;  // no data/kelvara.mp3 here
    layer::captureMessageBoxes(true);

    EXPECT_EQ(WinMain(GetModuleHandleA(NULL), NULL, nullptr, SW_SHOW), 0);

    EXPECT_EQ(demoTimes, std::vector<float>(4, 0.0f));
    const std::vector<std::string> log = spine::readLines("log.txt");
    EXPECT_EQ(spine::linesFrom(log, "Log:\tPressed escape, requesting quit.", 2),
              (std::vector<std::string>{"Log:\tPressed escape, requesting quit.",
                                        "Log:\tExited main loop. * * * * * * * * * * * * * * * * *"}));
    EXPECT_EQ(log.back(), "Closing the log...");
}

}  // namespace
