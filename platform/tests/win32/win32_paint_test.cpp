/*
 * Tests when the layer sends WM_PAINT and what the window surface then shows: a class brush fills
 * the window once for any number of pending invalidations, exposure and restoring repaint, and
 * plain device windows are never painted.
 */
#include "win32_test_support.h"
#include "window_picture.h"

#include <gtest/gtest.h>

using namespace win32_test;
using picturetest::Rgb;

namespace {

// The colour read back from a window filled with the 3D-face brush.
constexpr Rgb kFace{240, 240, 240};

// Counted by countingProc, a plain function, so it lives at file scope; SetUp zeroes it.
int paints = 0;

LRESULT CALLBACK countingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) paints++;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A tool window whose class names the 3D-face brush, as the tweak window's does.
HWND createBrushedWindow() {
    startHeadlessVideo();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = countingProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = "BrushedWindow";
    RegisterClassExA(&wc);
    return CreateWindowExA(0, "BrushedWindow", "Brushed", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 80, NULL,
                           NULL, NULL, NULL);
}

bool allPixelsAre(const picturetest::Picture& picture, Rgb color) {
    // An empty picture fails, so a window without a surface cannot pass as uniform.
    if (picture.pixels.empty()) return false;
    for (const Rgb& p : picture.pixels)
        if (!(p == color)) return false;
    return true;
}

void pushWindowEvent(HWND hwnd, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = sdlWindowIdOf(hwnd);
    e.window.event = event;
    SDL_PushEvent(&e);
}

class Win32Paint : public testing::Test {
protected:
    void SetUp() override {
        window = createBrushedWindow();
        ASSERT_NE(window, nullptr);
        pumpMessages();
        // Reset after the first pump, so the paint from creating the window is not counted.
        paints = 0;
    }
    void TearDown() override { DestroyWindow(window); }

    HWND window = nullptr;
};

// Changes only mark the window: it is painted, once, when the message pump finds nothing else.
TEST_F(Win32Paint, InvalidatedWindowIsPaintedOnceByThePumpWithItsBrush) {
    picturetest::blankWindow(window);
    // The two invalidations merge into one pending paint, and nothing is drawn until the queue is
    // pumped.
    InvalidateRect(window, NULL, TRUE);
    InvalidateRect(window, NULL, FALSE);
    EXPECT_TRUE(allPixelsAre(picturetest::windowPicture(window), Rgb{0, 0, 0}));
    // A pending paint counts as input, so the wait returns at once.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, NULL, FALSE, 1000, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0));

    EXPECT_EQ(pumpMessages(), 1);
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(allPixelsAre(picturetest::windowPicture(window), kFace));
    // The paint validated the window, so nothing is left to dispatch.
    EXPECT_EQ(pumpMessages(), 0);
}

TEST_F(Win32Paint, ExposureRepaintsAndAMinimisedWindowWaitsUntilRestored) {
    picturetest::blankWindow(window);
    pushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
    pumpMessages();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(allPixelsAre(picturetest::windowPicture(window), kFace));

    // CloseWindow minimises the window; an invalidation while minimised gives no paint until the
    // window is restored.
    CloseWindow(window);
    InvalidateRect(window, NULL, TRUE);
    pumpMessages();
    EXPECT_EQ(paints, 1);
    ShowWindow(window, SW_SHOWNORMAL);
    pumpMessages();
    EXPECT_EQ(paints, 2);
}

// The device's windows have no brush and no controls: the layer never paints over its frames.
TEST(Win32PaintDeviceWindow, WindowWithoutBrushOrControlsIsNeverPainted) {
    HWND plain = createTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(plain, nullptr);
    received().clear();
    InvalidateRect(plain, NULL, TRUE);
    pushWindowEvent(plain, SDL_WINDOWEVENT_EXPOSED);
    pumpMessages();
    EXPECT_TRUE(receivedOf(WM_PAINT).empty());
    DestroyWindow(plain);
}

}  // namespace
