/*
 * Drives runMainLoopPass one pass at a time on a real window and device. The music channel's
 * position is set by hand, so each pass sees a chosen time. orvel_update records each frame's
 * delta, its demo time and how many device calls were traced before it, so a case can check timing
 * and call order. The cases cover the first frame, pausing and resuming, the wait in a paused
 * pass, seeking with arrow keys, quitting at 48 seconds or when the channel is gone, the
 * frame-rate line, faults in frame calls, and the B, Z and A keys.
 */
#include <gtest/gtest.h>
#include <layer/fmod_testing.h>
#include <layer/trace.h>
#include <layer/win32_testing.h>
#include <trace_capture.h>

#include <windows.h>
#include <fmod.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/logger.h"
#include "demo/client.h"
#include "demo/d3dwindow.h"
#include "demo/mainloop.h"
#include "demo/resourcehandler.h"
#include "demo/spectrum.h"
#include "spine_fixture.h"

namespace {

// The number of trace lines before the update places it among the frame's device calls.
struct Update {
    float frameDelta;
    float demoTime;
    std::size_t traceLinesBefore;
};

std::vector<Update> updates;

}  // namespace

// The hooks the loop calls. Only orvel_update records anything, and it appends to updates.
void orvel_initOptions(InitOptions*) {}
void orvel_init() {}
void orvel_update(float frameDelta, float demoTime) {
    updates.push_back({frameDelta, demoTime, layer::traceLines().size()});
}
void orvel_cleanup() {}
void loadingScreenTick() {}

namespace {

using spine::readLines;

// Main-loop passes on a real window and device, with the music clock driven by hand.
class MainLoopTest : public testing::Test {
protected:
    // Once per process: every suite of this file shares the window, the device and the music.
    static void SetUpTestSuite() {
        // The window, device and music are made once and kept for every later case, so later calls
        // return here.
        if (window) {
            return;
        }
        // With a manual clock, a pass's time is exactly the position a case sets through
        // setManualPosition.
        layer::setManualMusicClock(true);
        layer::captureMessageBoxes(true);
        window = new D3DWindow();
        // The options are written into the window's own state before create. Aspect 1.0 in 640x480
        // gives the 80-pixel side bars checked in the first case.
        InitOptions& options = window->getImpl()->options;
        options = InitOptions{640, 480, 32, false, "spine loop", 1.0f};
        window->create(options);
        FMOD_System_Create(&musicSystem);
        musicSystem->init(1, FMOD_INIT_NORMAL, NULL);
        musicSystem->createStream(ORVEL_TEST_MUSIC, FMOD_SOFTWARE | FMOD_2D, NULL, &music);
        // Value-initialized, so the buffer holds spectrumSize zeros until it is written.
        spectrum = new float[spectrumSize]();
    }

    void SetUp() override {
        // The window outlives the cases, so its quit request and held keys are reset here,
        // together with the log, the recorded updates and the trace.
        Logger::release();
        D3DWindowImpl* state = window->getImpl();
        state->quitRequested = false;
        std::fill(std::begin(state->keys), std::end(state->keys), 0);
        updates.clear();
        layer::clearTrace();
    }

    void TearDown() override {
        layer::setTraceEnabled(false);
        layer::clearTrace();
        Logger::release();
    }

    // The music starts at `startPosition`, as WinMain sets the loop up after playSound.
    void startMusic(unsigned int startPosition, FMOD::Sound* track = music) {
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(musicSystem->playSound(FMOD_CHANNEL_FREE, track, false, &channel), FMOD_OK);
        ASSERT_EQ(layer::setManualPosition(channel, startPosition), FMOD_OK);
        // A fresh loop for each case. Its clock starts at the channel's start position, so
        // starting at 1000 and passing at 1017 gives 0.017 for both the delta and the demo time.
        loop = MainLoop{};
        loop.window = window;
        loop.device = ResourceHandler::instance()->getDevice();
        loop.channel = channel;
        loop.musicStarted = true;
        loop.clock.startPosition = startPosition;
        loop.clock.lastTime = startPosition;
    }

    // One pass with the channel at `ms`.
    void passAt(unsigned int ms) {
        // The position is set before the pass, so the pass reads ms as the current channel time.
        layer::setManualPosition(loop.channel, ms);
        runMainLoopPass(loop);
    }

    // Keys go through the window's message queue and take effect on the next pass that handles
    // messages.
    void press(WPARAM key) { PostMessageA(window->getImpl()->windowHwnd, WM_KEYDOWN, key, 0); }
    void lift(WPARAM key) { PostMessageA(window->getImpl()->windowHwnd, WM_KEYUP, key, 0); }

    unsigned int channelPosition() {
        unsigned int position = 0;
        loop.channel->getPosition(&position, FMOD_TIMEUNIT_MS);
        return position;
    }

    // The log's lines after its banner and "Log opened.".
    std::vector<std::string> logged() {
        std::vector<std::string> lines = readLines("log.txt");
        // A log of two lines or fewer is returned whole rather than sliced.
        return lines.size() > 2 ? std::vector<std::string>(lines.begin() + 2, lines.end()) : lines;
    }

    // Counts the Present calls in the trace, so it is zero when no frame was shown.
    int presentCount() { return static_cast<int>(layertest::callsOf(layer::traceLines(), "Present").size()); }

    static D3DWindow* window;
    static FMOD::System* musicSystem;
    static FMOD::Sound* music;
    MainLoop loop;
    spine::ScratchDirectory scratch;
};

D3DWindow* MainLoopTest::window = nullptr;
FMOD::System* MainLoopTest::musicSystem = nullptr;
FMOD::Sound* MainLoopTest::music = nullptr;

TEST_F(MainLoopTest, FirstFrameIsMeasuredFromTheStartPosition) {
    startMusic(1000);
    layer::setTraceEnabled(true);
    passAt(1017);

    ASSERT_EQ(updates.size(), 1u);
    EXPECT_FLOAT_EQ(updates[0].frameDelta, 0.017f);
    EXPECT_FLOAT_EQ(updates[0].demoTime, 0.017f);
    const std::vector<std::string> frame = layer::traceLines();
    // The trace holds the whole-window viewport and clear, then the letterbox viewport and its
    // clear, then Present. The update runs after the fourth call and before Present.
    ASSERT_EQ(frame.size(), 5u);
    EXPECT_EQ(frame[0], "SetViewport(ptr)");
    EXPECT_EQ(frame[1], "Clear(0, NULL, D3DCLEAR_TARGET|D3DCLEAR_STENCIL, 0x00000000, 1, 0)");
    EXPECT_EQ(frame[2], "SetViewport(ptr)");
    EXPECT_EQ(frame[3], "Clear(0, NULL, D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER, 0x80000000, 1, 0)");
    EXPECT_EQ(updates[0].traceLinesBefore, 4u);
    EXPECT_EQ(frame[4], "Present(NULL, NULL, NULL, NULL)");

    // The frame was drawn into the letterbox of aspect 1.0.
    D3DVIEWPORT9 viewport{};
    loop.device->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 80u);
    EXPECT_EQ(viewport.Width, 480u);
    EXPECT_EQ(viewport.Height, 480u);

    // The delta runs from the previous pass: 1033 - 1017 = 16 ms. The demo time runs from the
    // start: 1033 - 1000 = 33 ms.
    passAt(1033);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_FLOAT_EQ(updates[1].frameDelta, 0.016f);
    EXPECT_FLOAT_EQ(updates[1].demoTime, 0.033f);
}

TEST_F(MainLoopTest, PauseFreezesThePictureAndResumeGoesOnFromThere) {
    startMusic(0);
    passAt(100);
    press(VK_SPACE);
    passAt(200);  // drawn, then paused
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_TRUE(loop.paused);
    bool channelPaused = false;
    loop.channel->getPaused(&channelPaused);
    EXPECT_TRUE(channelPaused);

    layer::setTraceEnabled(true);
    passAt(200);  // Space still held: no second toggle
    lift(VK_SPACE);
    passAt(200);
    EXPECT_TRUE(loop.paused);
    EXPECT_EQ(updates.size(), 2u);
    // Paused passes neither update nor present, so the last drawn picture stays.
    EXPECT_EQ(presentCount(), 0);

    press(VK_SPACE);
    passAt(200);
    lift(VK_SPACE);
    EXPECT_FALSE(loop.paused);
    loop.channel->getPaused(&channelPaused);
    EXPECT_FALSE(channelPaused);
    // A pause without a seek leaves timeOffset at 0. After resuming, the demo time is the channel
    // time 216 ms, and the delta is 216 - 200 = 16 ms.
    EXPECT_EQ(loop.clock.timeOffset, 0u);

    passAt(216);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_FLOAT_EQ(updates[2].frameDelta, 0.016f);
    EXPECT_FLOAT_EQ(updates[2].demoTime, 0.216f);
}

// A paused pass blocks on window messages for up to idlePassWaitMs instead of returning at once.
TEST_F(MainLoopTest, PausedPassesWaitForMessagesUpToAFrameInterval) {
    startMusic(0);
    press(VK_SPACE);
    passAt(100);  // drawn, then paused
    lift(VK_SPACE);
    passAt(100);
    ASSERT_TRUE(loop.paused);

    // With no message coming, each pass waits one frame interval: a tenth of a second holds a
    // handful of passes, where a spinning loop makes thousands.
    int passes = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100)) {
        passAt(100);
        passes++;
    }
    // The bound allows each wait to end up to a millisecond early, plus one pass still running
    // when the time is up.
    EXPECT_LE(passes, int(100 / (idlePassWaitMs - 1)) + 1);

    // A key ends the wait and is served on the same pass.
    press(VK_SPACE);
    // The new key-down ends the wait and is handled in the same pass, so the loop resumes here.
    passAt(100);
    EXPECT_FALSE(loop.paused);
}

// A seek key pressed while paused at 20 s, with where the music goes, the log line it writes and
// the first delta after resuming.
struct PausedSeek {
    const char* name;
    WPARAM key;
    unsigned int soughtPosition;
    const char* logLine;
    float firstFrameDelta;
};

class SeekWhilePaused : public MainLoopTest, public testing::WithParamInterface<PausedSeek> {};

// The music goes on from the sought position, the demo time from where it was paused.
TEST_P(SeekWhilePaused, MovesTheMusicAtOnceAndTheDemoTimeOnResume) {
    const PausedSeek& seek = GetParam();
    startMusic(0);
    // Plays to 20 s and pauses there. The seek pass then runs without setting the channel, so only
    // the key moves it.
    passAt(20000);
    press(VK_SPACE);
    passAt(20000);
    lift(VK_SPACE);
    press(seek.key);
    runMainLoopPass(loop);
    lift(seek.key);
    // The channel moves at once, even though the music is still paused.
    EXPECT_EQ(channelPosition(), seek.soughtPosition);
    EXPECT_EQ(logged().back(), seek.logLine);

    press(VK_SPACE);
    runMainLoopPass(loop);
    lift(VK_SPACE);
    // 16 ms past the sought position. The demo time goes on from the paused 20 s, giving 20.016,
    // while the delta is taken from the clock's last time, which the seek moved.
    passAt(seek.soughtPosition + 16);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_FLOAT_EQ(updates[2].frameDelta, seek.firstFrameDelta);
    EXPECT_FLOAT_EQ(updates[2].demoTime, 20.016f);
}

// Forward: the frame time minus the distance wraps around 2^32 ms, which brings a frame-rate line at once.
INSTANTIATE_TEST_SUITE_P(
    Keys, SeekWhilePaused,
    testing::Values(PausedSeek{"forward", VK_UP, 30000, "Log:\t30.0s", static_cast<float>(4294957312u / 1000.0)},
                    PausedSeek{"backward", VK_LEFT, 17500, "Log:\t17.5s", 2.516f}),
    [](const testing::TestParamInfo<PausedSeek>& info) { return std::string(info.param.name); });

// The wrapped delta of a forward seek adds far more than five seconds of frames. The first pass
// after resuming therefore writes a frame-rate line, labelled with the 20.0 s from before the
// jump.
TEST_F(MainLoopTest, ForwardSeekWhilePausedLogsTheFrameRateAtOnce) {
    startMusic(0);
    passAt(20000);
    press(VK_SPACE);
    passAt(20000);
    lift(VK_SPACE);
    press(VK_UP);
    runMainLoopPass(loop);
    lift(VK_UP);
    press(VK_SPACE);
    runMainLoopPass(loop);
    lift(VK_SPACE);
    passAt(30016);
    EXPECT_EQ(logged().back().rfind("Log:\tFPS @ 20.0s: ", 0), 0u) << logged().back();
}

// The down arrow seeks 10 s back from 2 s, below zero, so the clock's last time wraps to 2^32 -
// 8000 = 4294959296 ms.
TEST_F(MainLoopTest, SeekingBackPastTheStartWrapsTheClock) {
    startMusic(0);
    passAt(2000);
    press(VK_DOWN);
    passAt(2000);
    lift(VK_DOWN);
    EXPECT_EQ(logged().back(), "Log:\t4294959.5s");  // 2000 - 10000 ms, unsigned, in seconds as a float
    EXPECT_EQ(loop.clock.lastTime, 4294959296u);

    // The delta is taken from the wrapped last time: 2016 - (2^32 - 8000) wraps back to 10016 ms.
    // The demo time comes straight from the channel: 2.016 s.
    passAt(2016);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_FLOAT_EQ(updates[2].frameDelta, 10.016f);
    EXPECT_FLOAT_EQ(updates[2].demoTime, 2.016f);
}

TEST_F(MainLoopTest, SeeksOfOnePassAddUpAndMoveTheMusicToTheDemoTime) {
    startMusic(1000);
    passAt(6000);
    press(VK_RIGHT);
    press(VK_UP);
    passAt(6000);
    lift(VK_RIGHT);
    lift(VK_UP);

    // 6000 + 2500 + 10000 on the channel clock is 17500 ms of demo time past the start at 1000.
    EXPECT_EQ(channelPosition(), 17500u);
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Log:\t17.5s");
    // lastTime stays on the channel clock: 17500 ms of demo time plus the start at 1000.
    EXPECT_EQ(loop.clock.lastTime, 18500u);
}

// The pass that reaches 48000 ms still updates and presents, and only then asks the window to
// quit. At 47999 the window does not quit.
TEST_F(MainLoopTest, TheFrameThatReaches48SecondsIsDrawnAndPresentedLast) {
    startMusic(0);
    passAt(47999);
    EXPECT_FALSE(window->isQuitRequested());

    layer::setTraceEnabled(true);
    passAt(48000);
    EXPECT_TRUE(window->isQuitRequested());
    ASSERT_EQ(updates.size(), 2u);
    // From 47999 to 48000 is a delta of 1 ms.
    EXPECT_FLOAT_EQ(updates[1].frameDelta, 0.001f);
    EXPECT_FLOAT_EQ(updates[1].demoTime, 48.0f);
    EXPECT_EQ(presentCount(), 1);
    EXPECT_EQ(layer::traceLines().back(), "Present(NULL, NULL, NULL, NULL)");
}

TEST_F(MainLoopTest, FailedPositionReadCountsAsZero) {
    startMusic(0);
    passAt(1000);
    FMOD::Channel* stealer = nullptr;
    musicSystem->playSound(FMOD_CHANNEL_FREE, music, false, &stealer);  // the loop's channel dies
    runMainLoopPass(loop);

    ASSERT_EQ(updates.size(), 2u);
    // The failed position read gives time 0. The spectrum read fails on the same channel, and its
    // FMOD error code is logged.
    EXPECT_EQ(updates[1].demoTime, 0.0f);
    char noFft[64];
    snprintf(noFft, sizeof(noFft), "Log:\t!!! no fft. res: %i", static_cast<int>(FMOD_ERR_CHANNEL_STOLEN));
    EXPECT_EQ(logged().back(), noFft);
}

// A channel that has gone ends the loop after one last frame at the last known time. That is 21000
// - 1000 = 20 s of demo time, with a zero delta.
TEST_F(MainLoopTest, ATrackThatPlaysOutEndsTheLoopWithAFrameAtItsLastTime) {
    FMOD::Sound* track = nullptr;
    ASSERT_EQ(musicSystem->createStream(ORVEL_TEST_MUSIC, FMOD_SOFTWARE | FMOD_2D, NULL, &track), FMOD_OK);
    startMusic(1000, track);
    passAt(21000);
    track->release();  // its channel goes, as when the track has played out
    layer::setTraceEnabled(true);
    runMainLoopPass(loop);

    EXPECT_TRUE(window->isQuitRequested());
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].frameDelta, 0.0f);
    EXPECT_EQ(updates[1].demoTime, 20.0f);
    EXPECT_EQ(presentCount(), 1);
}

// Passes at 1 s steps add up to exactly 5 s by 5000, which is not more than five, so nothing is
// logged. The pass at 6000 passes five seconds and writes one line at 1.0 frames per second, and
// the pass at 7000 adds none.
TEST_F(MainLoopTest, FrameRateLineOnceMoreThanFiveSecondsOfFramesAddUp) {
    startMusic(0);
    for (unsigned int ms = 1000; ms <= 5000; ms += 1000) {
        passAt(ms);
    }
    EXPECT_TRUE(logged().empty());
    passAt(6000);
    passAt(7000);
    EXPECT_EQ(logged(), std::vector<std::string>{"Log:\tFPS @ 6.0s: 1.0"});
}

// A device method made to fail a number of times in one frame. reportedCall is the call text the
// log names, or null when only an unchecked call takes the fault.
struct FrameCallFault {
    const char* name;
    const char* method;
    int faults;  // the frame's first SetViewport and Clear go unchecked and take the first fault
    const char* reportedCall;
};

class FrameCallFaults : public MainLoopTest, public testing::WithParamInterface<FrameCallFault> {};

TEST_P(FrameCallFaults, OnlyTheCheckedCallsReportAndTheFrameGoesOn) {
    const FrameCallFault& fault = GetParam();
    startMusic(0);
    // Faults are taken in call order, so a count of 2 reaches the frame's second, checked
    // SetViewport or Clear.
    for (int i = 0; i < fault.faults; i++) {
        layer::injectFault(fault.method, D3DERR_INVALIDCALL);
    }
    passAt(16);
    layer::clearFaults();

    // A failing call does not stop the frame, and the update still runs.
    EXPECT_EQ(updates.size(), 1u);
    const std::vector<std::string> lines = logged();
    if (!fault.reportedCall) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    // A checked call writes the five-line SAFE_DX_CALL entry, whose third line quotes the call as
    // written in source.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ERROR:\t");
    EXPECT_EQ(lines[2], std::string("\"") + fault.reportedCall + "\"");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FrameCallFaults,
    testing::Values(FrameCallFault{"wholeWindowViewport", "SetViewport", 1, nullptr},
                    FrameCallFault{"wholeWindowClear", "Clear", 1, nullptr},
                    FrameCallFault{"letterboxViewport", "SetViewport", 2,
                                   "device->SetViewport( &window->getDefaultViewport() )"},
                    FrameCallFault{"letterboxClear", "Clear", 2,
                                   "device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, "
                                   "D3DCOLOR_ARGB( 128,0,0,0), 1.0f, 0)"},
                    FrameCallFault{"present", "Present", 1, "device->Present(NULL, NULL, NULL, NULL)"}),
    [](const testing::TestParamInfo<FrameCallFault>& info) { return std::string(info.param.name); });

TEST_F(MainLoopTest, BTwiceRestoresTheMuteState) {
    startMusic(0);
    bool mute = true;
    loop.channel->getMute(&mute);
    ASSERT_FALSE(mute);

    press('B');
    passAt(100);
    loop.channel->getMute(&mute);
    EXPECT_TRUE(mute);
    // The loop clears B after toggling, so holding it changes nothing until another key-down
    // arrives.
    EXPECT_EQ(window->getImpl()->keys['B'], 0);  // cleared by the loop although still held
    passAt(200);
    loop.channel->getMute(&mute);
    EXPECT_TRUE(mute);

    press('B');  // auto-repeat acts again
    passAt(300);
    loop.channel->getMute(&mute);
    EXPECT_FALSE(mute);
}

TEST_F(MainLoopTest, ZLogsTheTimeOnEveryPassWhileHeld) {
    startMusic(0);
    press('Z');
    passAt(2500);
    passAt(2650);  // 2.65 is 2.6500001 as a float, 2.6499999 as a double
    lift('Z');
    passAt(2700);
    // Z was held only for the passes at 2500 and 2650. The 2650 pass prints as 2.7 with one
    // decimal.
    EXPECT_EQ(logged(), (std::vector<std::string>{"Log:\t2.5s", "Log:\t2.7s"}));
}

TEST_F(MainLoopTest, ADumpsTheSpectrumInSixteenLabelledLinesWhileHeld) {
    startMusic(0);
    press('A');
    passAt(3000);
    std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 16u);
    for (int i = 0; i < 16; i++) {
        // Row 0 is marked with dashes, row 8 with "16:", and the rest with spaces. Each row prints
        // four consecutive spectrum values.
        const char* label = i == 0 ? "-----" : i == 8 ? "  16:" : "     ";
        char expected[256];
        snprintf(expected, sizeof(expected), "Log:\t%s %f   %f   %f   %f", label, spectrum[4 * i], spectrum[4 * i + 1],
                 spectrum[4 * i + 2], spectrum[4 * i + 3]);
        EXPECT_EQ(lines[i], expected);
    }

    passAt(3016);
    lift('A');
    passAt(3032);
    // A is still held at 3016, which adds 16 more lines. It is lifted before 3032, which adds
    // none.
    EXPECT_EQ(logged().size(), 32u);
}

}  // namespace
