/*
 * Checks the Win32 window layer against SDL with no display. Each test creates windows through the
 * Win32 calls and reads the result back from both sides: Win32 state, SDL window state, and the
 * messages the recording procedure logged through received() and receivedOf(). The fixture starts
 * headless video before each test and empties that log, so a test sees only the messages its own
 * windows produced. Each test destroys its windows before it ends.
 */
#include "win32_test_support.h"

#include <layer/sdl_video.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace win32_test;

namespace {

class Win32Window : public testing::Test {
protected:
    // Video has to be up before any window is created, and the log is cleared so that counts such
    // as one WM_CREATE count only this test's windows.
    void SetUp() override {
        startHeadlessVideo();
        received().clear();
    }
};

TEST_F(Win32Window, WithoutDisplayUsesOffscreenVideoAndDummyAudio) {
    EXPECT_TRUE(layer::isHeadless());
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    ASSERT_NE(SDL_GetHint(SDL_HINT_AUDIODRIVER), nullptr);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "dummy");
}

TEST_F(Win32Window, ClientAreaIsOuterSizeLessTheFrame) {
    struct Case {
        DWORD style;
        int width, height;
        LONG clientWidth, clientHeight;
    };
    const DWORD toolStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Each row gives a style, an outer size and the expected client size. An overlapped window
    // loses 16 pixels of width and 39 of height, so 1366x768 becomes 1350x729. The tool style
    // loses 6 and 29, so 500x80 becomes 494x51. A pop-up has no frame and keeps its outer size.
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 1366, 768, 1350, 729},
        {WS_OVERLAPPEDWINDOW, 640, 480, 624, 441},
        {WS_POPUP, 1366, 768, 1366, 768},
        {toolStyle, 500, 80, 494, 51},
        {toolStyle, 500, 0, 494, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << std::dec << " " << c.width << "x" << c.height);
        HWND hwnd = createTopLevel(c.style, c.width, c.height);
        ASSERT_NE(hwnd, nullptr);
        RECT rect{-1, -1, -1, -1};
        ASSERT_TRUE(GetClientRect(hwnd, &rect));
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, c.clientWidth);
        EXPECT_EQ(rect.bottom, c.clientHeight);
        SDL_Window* sdl = layer::sdlWindowOf(hwnd);
        ASSERT_NE(sdl, nullptr);
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        // The SDL window is never smaller than 1x1. The tool row with height 0 therefore has a
        // client height of 0 but an SDL height of max(1, 0) = 1.
        EXPECT_EQ(w, std::max(1, static_cast<int>(c.clientWidth)));
        EXPECT_EQ(h, std::max(1, static_cast<int>(c.clientHeight)));
        DestroyWindow(hwnd);
    }
}

// The device creates its OpenGL 4.5 core context on the window it is given.
TEST_F(Win32Window, TopLevelWindowTakesAnOpenGl45CoreContext) {
    HWND hwnd = createTopLevel();
    SDL_Window* sdl = layer::sdlWindowOf(hwnd);
    ASSERT_NE(sdl, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL);
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    using GetIntegerv = void (*)(unsigned, int*);
    // No GL header is included, so glGetIntegerv is loaded through SDL and called with its raw
    // enum values.
    auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ASSERT_NE(getIntegerv, nullptr);
    int major = 0, minor = 0, profile = 0;
    getIntegerv(0x821B /* GL_MAJOR_VERSION */, &major);
    getIntegerv(0x821C /* GL_MINOR_VERSION */, &minor);
    getIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
    // Folding the version into one number lets 4.5, 4.6 or 5.0 (45, 46, 50) all pass, while 4.4
    // (44) fails.
    EXPECT_GE(major * 10 + minor, 45);
    EXPECT_TRUE(profile & 0x1 /* GL_CONTEXT_CORE_PROFILE_BIT */);
    SDL_GL_DeleteContext(context);
    DestroyWindow(hwnd);
}

TEST_F(Win32Window, CreationMessagesSeeUserDataZeroThenItRoundTrips) {
    HWND hwnd = createTopLevel();
    ASSERT_NE(hwnd, nullptr);
    const auto creates = receivedOf(WM_CREATE);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].hwnd, hwnd);
    // User data is still 0 while WM_CREATE runs, since nothing can be stored before the window
    // exists, yet lParam already points at creation data.
    EXPECT_EQ(creates[0].userData, 0);
    EXPECT_NE(creates[0].lParam, 0);
    EXPECT_EQ(creates[0].createName, "Recording");
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0);

    int state = 0;
    // SetWindowLongPtrA returns the previous value, which is the 0 seen above.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state)), 0);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&state));

    // Messages dispatched later carry the stored value.
    PostMessageA(hwnd, WM_USER, 0, 0);
    pumpMessages();
    ASSERT_EQ(receivedOf(WM_USER).size(), 1u);
    EXPECT_EQ(receivedOf(WM_USER)[0].userData, reinterpret_cast<LONG_PTR>(&state));
    DestroyWindow(hwnd);
}

TEST_F(Win32Window, LongFormOfUserDataKeepsOnly32Bits) {
    HWND hwnd = createTopLevel();
    // The 32-bit accessors keep the low half only: 0x1122334455667788 reads back as 0x55667788.
    // Writing -2 through SetWindowLongA returns that old low half, and the full-width read then
    // gives -2, because the value is sign-extended.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(0x1122334455667788LL));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_USERDATA), 0x55667788);
    EXPECT_EQ(SetWindowLongA(hwnd, GWL_USERDATA, -2), 0x55667788);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), -2);
    DestroyWindow(hwnd);
}

TEST_F(Win32Window, ClassesRegisterOnceAndUnknownClassesCreateNothing) {
    registerRecordingClass();
    WNDCLASSEXA again{};
    again.cbSize = 48;
    again.lpfnWndProc = DefWindowProcA;
    again.lpszClassName = "recordingwindow";
    // Registering an existing class name again fails with 0 and leaves the first registration's
    // procedure in place.
    EXPECT_EQ(RegisterClassExA(&again), 0);
    HWND hwnd = createTopLevel();
    EXPECT_EQ(receivedOf(WM_CREATE).size(), 1u) << "the first registration's procedure stays";
    DestroyWindow(hwnd);

    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL, NULL, NULL),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, "static", "x", WS_CHILD, 0, 0, 10, 10, NULL, NULL, NULL, NULL), nullptr)
        << "a child needs a parent";
}

TEST_F(Win32Window, CloseWindowOnlyMinimisesAndCanRepeat) {
    HWND hwnd = createTopLevel();
    ShowWindow(hwnd, SW_SHOW);
    // Closing only minimises the window, so a second CloseWindow also succeeds, and no WM_CLOSE or
    // WM_DESTROY is sent.
    EXPECT_TRUE(CloseWindow(hwnd));
    EXPECT_TRUE(CloseWindow(hwnd));
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_NE(layer::sdlWindowOf(hwnd), nullptr);
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    pumpMessages();
    EXPECT_EQ(receivedOf(WM_USER + 1).size(), 1u) << "the window keeps working";
    EXPECT_TRUE(receivedOf(WM_CLOSE).empty());
    EXPECT_TRUE(receivedOf(WM_DESTROY).empty());
    DestroyWindow(hwnd);
}

TEST_F(Win32Window, DestroyedWindowIsGoneButItsSdlWindowLives) {
    HWND hwnd = createTopLevel();
    HWND label = CreateWindowExA(0, "static", "0", WS_CHILD | WS_VISIBLE, 0, 0, 100, 30, hwnd, NULL, NULL, NULL);
    ASSERT_NE(label, nullptr);
    SDL_Window* sdl = layer::sdlWindowOf(hwnd);
    const Uint32 id = SDL_GetWindowID(sdl);
    PostMessageA(hwnd, WM_USER + 2, 0, 0);

    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindow(label)) << "children go with their parent";
    EXPECT_FALSE(DestroyWindow(hwnd));
    // The SDL window stays reachable by handle and by ID after the Win32 window is destroyed. It
    // is only hidden.
    EXPECT_EQ(layer::sdlWindowOf(hwnd), sdl);
    EXPECT_EQ(SDL_GetWindowFromID(id), sdl);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
    ASSERT_EQ(receivedOf(WM_DESTROY).size(), 1u);

    pumpMessages();
    // WM_USER + 2 was posted before the destroy, and the destroy removed it from the queue.
    EXPECT_TRUE(receivedOf(WM_USER + 2).empty()) << "messages waiting for a destroyed window are dropped";
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 0);
}

TEST_F(Win32Window, ShowCursorCountsAndShowsWhileNotNegative) {
    // The counter's starting value is unknown, so it is read as the value returned by one
    // increment, minus 1. The decrement that follows restores it, and the two loops then bring it
    // to exactly -1.
    const int before = ShowCursor(TRUE) - 1;
    EXPECT_EQ(ShowCursor(FALSE), before);
    int count = before;
    while (count < -1) count = ShowCursor(TRUE);
    while (count > -1) count = ShowCursor(FALSE);
    // At -1 the SDL cursor is hidden. One increment brings the count to 0, which shows it, because
    // visibility means a count of 0 or more.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(ShowCursor(FALSE), -1);
}

TEST_F(Win32Window, DummyHandlesAreNotNull) {
    EXPECT_NE(GetModuleHandleA(NULL), nullptr);
    EXPECT_NE(GetSysColorBrush(COLOR_3DFACE), nullptr);
    HWND hwnd = createTopLevel();
    EXPECT_TRUE(InvalidateRect(hwnd, NULL, TRUE));
    DestroyWindow(hwnd);
}

TEST_F(Win32Window, FullScreenModeChangeFailsWithoutDisplay) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = 1366;
    mode.dmPelsHeight = 768;
    // In headless mode every mode change fails before the mode list is consulted.
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
}

}  // namespace
