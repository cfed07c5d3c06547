/*
 * Tests the layer's trackbar and static controls inside a recording top-level window: position
 * clamping to the range, buddy and label text, and the WM_HSCROLL notices that a mouse drag or a
 * key press sends to the parent. Input is pushed as SDL events and delivered by pumpMessages, and
 * the parent's recording procedure logs what arrives.
 */
#include "win32_test_support.h"

#include <gtest/gtest.h>

using namespace win32_test;

namespace {

class Win32Controls : public testing::Test {
protected:
    void SetUp() override {
        tool = createTopLevel(WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 500, 120);
        ASSERT_NE(tool, nullptr);
        // The trackbar spans x 4 to 344 and the label x 0 to 100, so the label overlaps the
        // trackbar's left end.
        trackbar = CreateWindowExA(0, "msctls_trackbar32", "5", WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, 4, 0, 340, 30,
                                   tool, reinterpret_cast<HMENU>(1000), GetModuleHandleA(NULL), NULL);
        label = CreateWindowExA(0, "static", "0", WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 100, 30, tool,
                                reinterpret_cast<HMENU>(1001), GetModuleHandleA(NULL), NULL);
        ASSERT_NE(trackbar, nullptr);
        ASSERT_NE(label, nullptr);
        // Messages from creating the windows are dropped, so each test counts only its own.
        received().clear();
    }
    void TearDown() override { DestroyWindow(tool); }

    LRESULT position() { return SendMessageA(trackbar, TBM_GETPOS, 0, 0); }

    HWND tool = nullptr;
    HWND trackbar = nullptr;
    HWND label = nullptr;
};

// Each case sets the range, then a position; an out-of-range position is clamped, e.g. -60 in
// [-50, 50] reads back as -50.
TEST_F(Win32Controls, TrackbarKeepsItsPositionInRange) {
    const struct {
        LONG min, max, set, expected;
    } cases[] = {
        {0, 10, 5, 5}, {0, 10, 11, 10}, {0, 10, -3, 0}, {0, 100, 12, 12}, {-50, 50, -60, -50}, {0, 10, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] set " << c.set);
        SendMessageA(trackbar, TBM_SETRANGEMIN, TRUE, c.min);
        SendMessageA(trackbar, TBM_SETRANGEMAX, TRUE, c.max);
        SendMessageA(trackbar, TBM_SETPOS, TRUE, c.set);
        EXPECT_EQ(position(), c.expected);
    }
}

// Moving max from 100 to 50 pulls position 80 down to 50; raising min to 60 then pushes it up to
// 60.
TEST_F(Win32Controls, NarrowingTheRangePullsThePositionIn) {
    SendMessageA(trackbar, TBM_SETRANGEMIN, TRUE, 0);
    SendMessageA(trackbar, TBM_SETRANGEMAX, TRUE, 100);
    SendMessageA(trackbar, TBM_SETPOS, TRUE, 80);
    SendMessageA(trackbar, TBM_SETRANGEMAX, TRUE, 50);
    EXPECT_EQ(position(), 50);
    SendMessageA(trackbar, TBM_SETRANGEMIN, TRUE, 60);
    EXPECT_EQ(position(), 60);
}

TEST_F(Win32Controls, BuddyAndLabelText) {
    // TBM_SETBUDDY returns the previous buddy: none the first time, then the label when it is
    // replaced by 0.
    EXPECT_EQ(SendMessageA(trackbar, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(label)), 0);
    EXPECT_EQ(SendMessageA(trackbar, TBM_SETBUDDY, FALSE, 0), reinterpret_cast<LRESULT>(label));

    EXPECT_TRUE(SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("speed 0.12")));
    // An 8-byte buffer holds 7 characters plus the terminator, so "speed 0.12" reads back cut to
    // "speed 0" and the count is 7.
    char text[8];
    EXPECT_EQ(SendMessageA(label, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, "speed 0");
}

TEST_F(Win32Controls, ScrollMessageReachesTheParentAtOnceWithTheTrackbar) {
    // Sent straight to the parent, the message is recorded once, with wParam and lParam unchanged.
    SendMessageA(tool, WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(trackbar));
    const auto scrolls = receivedOf(WM_HSCROLL);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].hwnd, tool);
    EXPECT_EQ(scrolls[0].wParam, static_cast<WPARAM>(SB_THUMBPOSITION));
    EXPECT_EQ(reinterpret_cast<HWND>(scrolls[0].lParam), trackbar);
}

// The label covers the trackbar's left end until it becomes the buddy; it lets clicks through.
TEST_F(Win32Controls, DraggingTheThumbNotifiesTheParent) {
    SendMessageA(trackbar, TBM_SETRANGEMIN, TRUE, 0);
    SendMessageA(trackbar, TBM_SETRANGEMAX, TRUE, 100);
    const Uint32 id = sdlWindowIdOf(tool);
    auto button = [id](Uint32 type, int x) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = 15;
        SDL_PushEvent(&event);
    };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = 600;  // beyond the trackbar: the thumb stays with the mouse, at the end
    motion.motion.y = 15;

    // 12 is the trackbar's left edge at 4 plus 8, so the press lands at position 0.
    button(SDL_MOUSEBUTTONDOWN, 4 + 8);  // the start of the channel
    SDL_PushEvent(&motion);
    button(SDL_MOUSEBUTTONUP, 600);
    pumpMessages();

    const auto scrolls = receivedOf(WM_HSCROLL);
    // Expected order: a track notice for the press, one for the motion, then the final position,
    // then the end of tracking, all naming the trackbar.
    ASSERT_EQ(scrolls.size(), 4u);
    const WORD codes[] = {TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK};
    for (size_t i = 0; i < scrolls.size(); ++i) {
        EXPECT_EQ(scrolls[i].hwnd, tool);
        EXPECT_EQ(LOWORD(scrolls[i].wParam), codes[i]);
        EXPECT_EQ(reinterpret_cast<HWND>(scrolls[i].lParam), trackbar);
    }
    // HIWORD of a track notice is the thumb position: 0 at the press, 100 once dragged past the
    // end.
    EXPECT_EQ(HIWORD(scrolls[0].wParam), 0);
    EXPECT_EQ(HIWORD(scrolls[1].wParam), 100);
    EXPECT_EQ(position(), 100);
    // Clicking the trackbar also gives it the keyboard focus.
    EXPECT_EQ(GetFocus(), trackbar);
}

// Keys reach the focused trackbar through SDL, as a person's would.
TEST_F(Win32Controls, KeysMoveTheFocusedThumbAndReportEachStep) {
    SendMessageA(trackbar, TBM_SETRANGEMIN, TRUE, 0);
    SendMessageA(trackbar, TBM_SETRANGEMAX, TRUE, 100);
    // Keys go to the focused window, so the trackbar needs the focus for the SDL key events to
    // reach it.
    SetFocus(trackbar);
    const Uint32 id = sdlWindowIdOf(tool);
    auto press = [id](SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = id;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key;
            SDL_PushEvent(&event);
        }
    };
    // Arrows step by 1 and page keys by 20, while Home and End jump to min and max; steps clamp,
    // e.g. PageUp from 10 stops at 0.
    const struct {
        SDL_Keycode key;
        LONG from, expected;
        WORD code;
    } cases[] = {
        {SDLK_RIGHT, 50, 51, TB_LINEDOWN}, {SDLK_DOWN, 50, 51, TB_LINEDOWN},  {SDLK_LEFT, 50, 49, TB_LINEUP},
        {SDLK_UP, 50, 49, TB_LINEUP},      {SDLK_PAGEDOWN, 50, 70, TB_PAGEDOWN}, {SDLK_PAGEUP, 50, 30, TB_PAGEUP},
        {SDLK_HOME, 50, 0, TB_TOP},        {SDLK_END, 50, 100, TB_BOTTOM},    {SDLK_RIGHT, 100, 100, TB_LINEDOWN},
        {SDLK_PAGEUP, 10, 0, TB_PAGEUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.key) << " from " << c.from);
        SendMessageA(trackbar, TBM_SETPOS, TRUE, c.from);
        // Cleared after TBM_SETPOS, so only the key's notices are counted.
        received().clear();
        press(c.key);
        pumpMessages();
        EXPECT_EQ(position(), c.expected);
        const auto scrolls = receivedOf(WM_HSCROLL);
        // Each press and release yields exactly two notices: the step code, then TB_ENDTRACK.
        ASSERT_EQ(scrolls.size(), 2u);
        EXPECT_EQ(LOWORD(scrolls[0].wParam), c.code);
        EXPECT_EQ(LOWORD(scrolls[1].wParam), TB_ENDTRACK);
        EXPECT_EQ(reinterpret_cast<HWND>(scrolls[0].lParam), trackbar);
    }
}

TEST_F(Win32Controls, ControlsDieWithTheirWindow) {
    // Destroying the parent destroys its child controls, and a message to the dead trackbar
    // returns 0.
    DestroyWindow(tool);
    EXPECT_FALSE(IsWindow(trackbar));
    EXPECT_FALSE(IsWindow(label));
    EXPECT_EQ(SendMessageA(trackbar, TBM_GETPOS, 0, 0), 0);
}

}  // namespace
