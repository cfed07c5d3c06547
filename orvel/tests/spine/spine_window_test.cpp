/*
 * Drives the engine's window procedure and window creation directly, outside WinMain.
 * WindowMessages makes a plain window that uses the engine's procedure, hangs its own
 * D3DWindowImpl on GWLP_USERDATA, and posts messages one at a time, checking the key, mouse and
 * quit state they leave. WindowDevice builds a real D3DWindow, sometimes with faults injected into
 * CreateDevice or a refused display mode, and reads the device, viewport stack, trace and log.
 * Both run in a scratch directory, so log.txt belongs to the test.
 */
#include <gtest/gtest.h>
#include <layer/sdl_video.h>
#include <layer/trace.h>
#include <layer/win32_testing.h>

#include <windows.h>

#include <string>

#include "core/logger.h"
#include "demo/d3dwindow.h"
#include "demo/letterbox.h"
#include "demo/resourcehandler.h"
#include "spine_fixture.h"

namespace {

using spine::readLines;

// Runs every queued message through its window procedure now, so a posted message has been handled
// before the next line checks its effect.
void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Re-reads the whole log file on each call, so it sees every line written up to that moment.
bool logHas(const std::string& line) {
    for (const std::string& logged : readLines("log.txt")) {
        if (logged == line) {
            return true;
        }
    }
    return false;
}

class LoggedTest : public testing::Test {
protected:
    void SetUp() override {
        // The logger is released on both sides so that no logger state crosses from one test to
        // the next. The scratch member is built before SetUp runs, so anything logged lands in
        // this test's directory.
        Logger::release();
        layer::captureMessageBoxes(true);
        // Otherwise boxes captured by an earlier test would be counted in this one's checks.
        layer::clearCapturedMessageBoxes();
    }
    void TearDown() override {
        Logger::release();
        layer::captureMessageBoxes(false);
    }

    spine::ScratchDirectory scratch;
};

// A window of the engine's procedure, handled by a window state of its own.
class WindowMessages : public LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(WNDCLASSEXA);
        windowClass.lpfnWndProc = windowProc;
        windowClass.lpszClassName = "spine messages";
        // The return value is ignored, so later tests reuse the class that the first test
        // registered, with the same procedure.
        RegisterClassExA(&windowClass);
        hwnd = CreateWindowExA(0, "spine messages", "spine", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, NULL, NULL, NULL,
                               NULL);
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        SetFocus(hwnd);
        pumpMessages();
        state.windowHwnd = hwnd;
        state.options = InitOptions{640, 480, 32, false, "spine", 1.0f};
        state.quitRequested = false;
        // Attached only after the show and focus messages have been drained. The procedure finds
        // the state through this slot, as every check on state below relies on.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    }
    void TearDown() override {
        if (IsWindow(hwnd)) {
            // Detached before destruction so that messages sent during DestroyWindow cannot reach
            // state. The IsWindow check covers tests in which WM_CLOSE has already destroyed the
            // window.
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            DestroyWindow(hwnd);
        }
        pumpMessages();
        LoggedTest::TearDown();
    }

    void deliver(UINT message, WPARAM wParam, LPARAM lParam) {
        // Posting and then pumping makes delivery synchronous for the test.
        PostMessageA(hwnd, message, wParam, lParam);
        pumpMessages();
    }

    HWND hwnd = nullptr;
    D3DWindowImpl state;
};

TEST_F(WindowMessages, KeyMessagesSetAndClearTheirByte) {
    deliver(WM_KEYDOWN, 'B', 0);
    EXPECT_EQ(state.keys['B'], 1);
    deliver(WM_KEYDOWN, 'B', 0);  // auto-repeat
    // The byte is a flag and not a counter: the repeated key-down left it at 1.
    EXPECT_EQ(state.keys['B'], 1);
    deliver(WM_KEYUP, 'B', 0);
    EXPECT_EQ(state.keys['B'], 0);

    // Only the low byte of the virtual-key code indexes keys, so 0x100 | 'Z' sets keys['Z'].
    deliver(WM_KEYDOWN, 0x100 | 'Z', 0);
    EXPECT_EQ(state.keys['Z'], 1);
    // System keys are not recorded, and none of these keys requests quit.
    deliver(WM_SYSKEYDOWN, 'A', 0);
    EXPECT_EQ(state.keys['A'], 0);
    EXPECT_FALSE(state.quitRequested);
}

TEST_F(WindowMessages, EscapeKeepsItsByteAndRequestsQuitForGood) {
    // Escape sets its byte like any other key, and it also sets quitRequested and logs the
    // request.
    deliver(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(state.keys[VK_ESCAPE], 1);
    EXPECT_TRUE(state.quitRequested);
    EXPECT_TRUE(logHas("Log:\tPressed escape, requesting quit."));
    EXPECT_TRUE(IsWindow(hwnd));  // minimised only

    // After close, a key-up still clears the byte but quitRequested stays set; nothing in this
    // procedure lowers it.
    state.close();
    deliver(WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(state.keys[VK_ESCAPE], 0);
    EXPECT_TRUE(state.quitRequested);
}

TEST_F(WindowMessages, CloseMessageRequestsQuitAndDestroysTheWindow) {
    // Unlike Escape, WM_CLOSE both requests quit and lets the window be destroyed.
    deliver(WM_CLOSE, 0, 0);
    EXPECT_TRUE(state.quitRequested);
    EXPECT_TRUE(logHas("Log:\tQuit message received, requesting quit."));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowMessages, MouseDeltaNeedsTheLeftButtonFromTheMoveBefore) {
    // Coordinates are divided by the 640 × 480 in state.options, so 320 gives 0.5 and 120 gives
    // 0.25. There is no delta on the first move, because no earlier move held the left button.
    deliver(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(320, 120));
    EXPECT_FLOAT_EQ(state.mouseX, 0.5f);
    EXPECT_FLOAT_EQ(state.mouseY, 0.25f);
    EXPECT_EQ(state.mouseDeltaX, 0.0f);
    EXPECT_EQ(state.leftButton, 1);

    // 384 / 640 is 0.6 and 240 / 480 is 0.5, so the deltas are 0.1 and 0.25. The button flags
    // follow wParam.
    deliver(WM_MOUSEMOVE, MK_LBUTTON | MK_MBUTTON, MAKELPARAM(384, 240));
    EXPECT_FLOAT_EQ(state.previousMouseX, 0.5f);
    EXPECT_FLOAT_EQ(state.mouseDeltaX, 0.1f);
    EXPECT_FLOAT_EQ(state.mouseDeltaY, 0.25f);
    EXPECT_EQ(state.middleButton, 1);
    EXPECT_EQ(state.rightButton, 0);

    deliver(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(0, 0));  // left was still down on the move before
    // 0 − 0.6 gives −0.6 even though the left button is now up, because the delta depends on the
    // previous move's button.
    EXPECT_FLOAT_EQ(state.mouseDeltaX, -0.6f);
    EXPECT_EQ(state.leftButton, 0);
    EXPECT_EQ(state.rightButton, 1);

    // The wheel amount is the signed high word of wParam, so −WHEEL_DELTA stored as a WORD reads
    // back as −120.
    deliver(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(state.wheel, -WHEEL_DELTA);
}

// The engine's own window with its device.
class WindowDevice : public LoggedTest {
protected:
    void TearDown() override {
        // Faults and tracing are global layer state, so each test turns them off for the next one.
        layer::clearFaults();
        layer::setTraceEnabled(false);
        layer::clearTrace();
        // The device sits in the resource handler's slot, so it is destroyed there before the
        // window is deleted.
        ResourceHandler::instance()->destroy();
        delete window;
        pumpMessages();
        LoggedTest::TearDown();
    }

    void create(int32_t width, int32_t height, float aspectRatio) {
        window = new D3DWindow();
        // The options are written into the window's own impl, and that same object is what create
        // receives.
        InitOptions& options = window->getImpl()->options;
        options = InitOptions{width, height, 32, false, "spine device", aspectRatio};
        window->create(options);
    }

    D3DVIEWPORT9 deviceViewport() {
        D3DVIEWPORT9 viewport{};
        ResourceHandler::get()->getDevice()->GetViewport(&viewport);
        return viewport;
    }

    D3DWindow* window = nullptr;
};

// Compares each field by hand because D3DVIEWPORT9 is a plain struct with no equality operator.
bool sameViewport(const D3DVIEWPORT9& a, const D3DVIEWPORT9& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height && a.MinZ == b.MinZ &&
           a.MaxZ == b.MaxZ;
}

TEST_F(WindowDevice, CreateOpensTheWindowAndFillsTheDeviceSlot) {
    layer::setTraceEnabled(true);
    create(1366, 768, 1366 / 768.0f);

    EXPECT_EQ(activeWindow, window);
    EXPECT_FALSE(window->isQuitRequested());
    EXPECT_NE(ResourceHandler::instance()->getDevice(), nullptr);
    EXPECT_EQ(getDefaultWidth(), 1366);
    EXPECT_EQ(getDefaultHeight(), 768);
    const auto& trace = layer::traceLines();
    ASSERT_FALSE(trace.empty());
    // The first traced call is the device creation, requested with hardware vertex processing.
    EXPECT_NE(trace[0].find("D3DCREATE_HARDWARE_VERTEXPROCESSING"), std::string::npos) << trace[0];
}

TEST_F(WindowDevice, PoppingTheLastViewportRestoresTheLetterbox) {
    create(640, 480, 2.0f);
    const D3DVIEWPORT9 first{10, 20, 100, 50, 0.0f, 1.0f};
    const D3DVIEWPORT9 second{0, 0, 64, 64, 0.0f, 1.0f};
    window->pushViewport(first);
    window->pushViewport(second);
    EXPECT_TRUE(sameViewport(deviceViewport(), second));
    window->popViewport();
    EXPECT_TRUE(sameViewport(deviceViewport(), first));
    window->popViewport();
    // At aspect 2.0 on 640 × 480 the letterbox is 640 wide and 640 / 2 = 320 high, placed at y =
    // (480 − 320) / 2 = 80.
    EXPECT_TRUE(sameViewport(deviceViewport(), D3DVIEWPORT9{0, 80, 640, 320, 0.0f, 1.0f}));
}

TEST_F(WindowDevice, HardwareFailureRetriesWithSoftwareProcessingSilently) {
    // A single fault fails only the first CreateDevice, so the retry with software processing
    // succeeds and no ERROR line is logged.
    layer::injectFault("CreateDevice", D3DERR_NOTAVAILABLE);
    layer::setTraceEnabled(true);
    create(640, 480, 640 / 480.0f);

    EXPECT_NE(ResourceHandler::instance()->getDevice(), nullptr);
    EXPECT_FALSE(window->isQuitRequested());
    const auto& trace = layer::traceLines();
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace[0].find("D3DCREATE_SOFTWARE_VERTEXPROCESSING"), std::string::npos) << trace[0];
    for (const std::string& line : readLines("log.txt")) {
        EXPECT_NE(line.rfind("ERROR:", 0), 0u) << line;
    }
}

TEST_F(WindowDevice, NoDeviceAtAllIsReportedAndStopsTheLoopBeforeItStarts) {
    layer::injectFault("CreateDevice", D3DERR_NOTAVAILABLE);
    // Two faults fail both the hardware attempt and the software retry.
    layer::injectFault("CreateDevice", D3DERR_NOTAVAILABLE);
    create(640, 480, 640 / 480.0f);

    EXPECT_EQ(ResourceHandler::instance()->getDevice(), nullptr);
    EXPECT_TRUE(window->isQuitRequested());
    // The error entry spans five lines. Its third line names the failing call by its source text,
    // and its fourth gives the DirectX error name.
    const auto entry = spine::linesFrom(readLines("log.txt"), "ERROR:\t", 5);
    ASSERT_EQ(entry.size(), 5u);
    EXPECT_EQ(entry[2],
              "\"d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, windowHwnd, "
              "D3DCREATE_MULTITHREADED|D3DCREATE_SOFTWARE_VERTEXPROCESSING, &dx_params, "
              "ResourceHandler::instance()->getDevicePointer())\"");
    EXPECT_EQ(entry[3], " DXGetErrorString: \"D3DERR_NOTAVAILABLE\"");
}

TEST_F(WindowDevice, RefusedDisplayModeFallsBackToWindowedWithAWarning) {
    if (!layer::isHeadless()) {
        GTEST_SKIP() << "a display may accept the mode";
    }
    window = new D3DWindow();
    InitOptions& options = window->getImpl()->options;
    options = InitOptions{640, 480, 32, true, "spine device", 640 / 480.0f};
    layer::setTraceEnabled(true);
    window->create(options);

    EXPECT_TRUE(logHas("Warning:\tCouldn't change display-settings, fallback to windowed."));
    const auto boxes = layer::capturedMessageBoxes();
    // The warning goes to a message box as well as to the log, and creation then carries on
    // windowed and still gets a device.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(":\tCouldn't change display-settings, fallback to windowed."), std::string::npos);
    EXPECT_NE(ResourceHandler::instance()->getDevice(), nullptr);
    EXPECT_FALSE(window->isQuitRequested());
}

TEST_F(WindowDevice, SecondDestroyOnlyLogsTheCleanUp) {
    create(640, 480, 640 / 480.0f);
    ResourceHandler::instance()->destroy();
    // The second destroy logs the cleanup and destroyed lines again, but it has no device left to
    // release.
    ResourceHandler::instance()->destroy();
    // The owned resources' count lines ("Cleaning up ...") are left out here.
    std::vector<std::string> lines;
    for (const std::string& line : spine::linesFrom(readLines("log.txt"), "Log:\tResourceHandler::cleanup", 100)) {
        if (line.rfind("Log:\tCleaning up ", 0) != 0) {
            lines.push_back(line);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Log:\tResourceHandler::cleanup", "Log:\tReleasing D3D device.",
                                               "Log:\tResourceHandler destroyed.", "Log:\tResourceHandler::cleanup",
                                               "Log:\tResourceHandler destroyed."}));
    EXPECT_EQ(ResourceHandler::instance()->getDevice(), nullptr);
}

}  // namespace
