/*
 * Tests how the layer turns SDL events into Win32 messages for a recording window: key codes,
 * repeats and system keys, which window gets keys when SDL names none, mouse motion and the wheel,
 * window closing and quitting, and the message queue and waiting. Each test pushes SDL events,
 * runs pumpMessages, then checks the shared log of received messages.
 */
#include "win32_test_support.h"

#include <layer/sdl_video.h>

#include <gtest/gtest.h>

using namespace win32_test;

namespace {

// Builds a key event whose state matches its type and whose scancode is the one SDL gives for the
// keycode; a nonzero repeat marks an auto-repeat.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint32 windowId, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = windowId;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    event.key.keysym.mod = mod;
    return event;
}

// An ASSERT inside a void helper ends only this call, so the test itself carries on after a failed
// push.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

std::vector<UINT> messagesTo(HWND hwnd) {
    std::vector<UINT> result;
    for (const Received& r : received())
        if (r.hwnd == hwnd) result.push_back(r.message);
    return result;
}

// SetUp shows, activates and focuses the window, pumps, then clears the log, so only each test's
// own messages are checked.
class Win32Input : public testing::Test {
protected:
    void SetUp() override {
        window = createTopLevel();
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
        pumpMessages();
        received().clear();
    }
    void TearDown() override { DestroyWindow(window); }

    HWND window = nullptr;
};

// Left shift and right control both map to the generic VK_SHIFT and VK_CONTROL, and letters map to
// their uppercase character code.
TEST_F(Win32Input, KeysArriveAsVirtualKeyCodes) {
    const struct {
        SDL_Keycode sym;
        UINT vk;
    } keys[] = {
        {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE}, {SDLK_LEFT, VK_LEFT},   {SDLK_UP, VK_UP},
        {SDLK_RIGHT, VK_RIGHT},   {SDLK_DOWN, VK_DOWN},   {SDLK_b, 'B'},          {SDLK_z, 'Z'},
        {SDLK_7, '7'},            {SDLK_F1, VK_F1},       {SDLK_F5, VK_F5},       {SDLK_F12, VK_F12},
        {SDLK_RETURN, VK_RETURN}, {SDLK_TAB, VK_TAB},     {SDLK_BACKSPACE, VK_BACK}, {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, VK_CONTROL},
    };
    const Uint32 id = sdlWindowIdOf(window);
    for (const auto& key : keys) {
        push(keyEvent(SDL_KEYDOWN, key.sym, id));
        push(keyEvent(SDL_KEYUP, key.sym, id));
    }
    pumpMessages();
    const auto& got = received();
    // Exactly two messages per key: no WM_CHAR or any other message may reach the window, even
    // though pumpMessages translates each one.
    ASSERT_EQ(got.size(), 2 * std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(SDL_GetKeyName(keys[i].sym));
        EXPECT_EQ(got[2 * i].hwnd, window);
        EXPECT_EQ(got[2 * i].message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(got[2 * i].wParam, keys[i].vk);
        EXPECT_EQ(got[2 * i + 1].message, static_cast<UINT>(WM_KEYUP));
        EXPECT_EQ(got[2 * i + 1].wParam, keys[i].vk);
    }
}

TEST_F(Win32Input, HeldKeyRepeatsKeyDown) {
    const Uint32 id = sdlWindowIdOf(window);
    push(keyEvent(SDL_KEYDOWN, SDLK_b, id));
    // A repeat of 1 marks the second and third downs as auto-repeats.
    push(keyEvent(SDL_KEYDOWN, SDLK_b, id, 1));
    push(keyEvent(SDL_KEYDOWN, SDLK_b, id, 1));
    push(keyEvent(SDL_KEYUP, SDLK_b, id));
    pumpMessages();
    EXPECT_EQ(messagesTo(window), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}));
    const auto downs = receivedOf(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 3u);
    // Bit 30 of lParam is the previous key state: clear for the first press, set for a repeat.
    EXPECT_FALSE(downs[0].lParam & (1 << 30)) << "first press: key was up";
    EXPECT_TRUE(downs[1].lParam & (1 << 30)) << "repeat: key was down";
}

TEST_F(Win32Input, KeysWithAltHeldAreSystemKeys) {
    const Uint32 id = sdlWindowIdOf(window);
    // With Alt held, the key arrives as WM_SYSKEYDOWN and WM_SYSKEYUP, still carrying 'B' as its
    // virtual key.
    push(keyEvent(SDL_KEYDOWN, SDLK_b, id, 0, KMOD_LALT));
    push(keyEvent(SDL_KEYUP, SDLK_b, id, 0, KMOD_LALT));
    pumpMessages();
    EXPECT_EQ(messagesTo(window), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYUP}));
    EXPECT_EQ(receivedOf(WM_SYSKEYDOWN)[0].wParam, static_cast<WPARAM>('B'));
}

// The tweak window opened over the main window takes the keys, also the key-up of a key held
// before; once it is destroyed the keys come back to the main window.
TEST_F(Win32Input, KeysFollowTheFocusWhenSdlNamesNoWindow) {
    // Window id 0 names no window, so the layer routes the key to whichever window has the focus.
    push(keyEvent(SDL_KEYDOWN, SDLK_F1, 0));
    pumpMessages();
    // A new visible top-level window takes the focus when it is created.
    HWND tool = CreateWindowExA(0, recordingClass, "Dravik", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 700, 400, 500, 0,
                                NULL, NULL, NULL, NULL);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(GetFocus(), tool);
    push(keyEvent(SDL_KEYUP, SDLK_F1, 0));
    pumpMessages();
    // Destroying the focused window gives the focus back to the main window.
    DestroyWindow(tool);
    EXPECT_EQ(GetFocus(), window);
    push(keyEvent(SDL_KEYDOWN, SDLK_SPACE, 0));
    pumpMessages();

    // The main window gets the F1 and space downs, and the tool window gets the F1 up, even though
    // F1 was pressed before the tool window existed.
    EXPECT_EQ(messagesTo(window), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN}));
    const auto ups = receivedOf(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].hwnd, tool);
    EXPECT_EQ(receivedOf(WM_KEYDOWN).back().wParam, static_cast<WPARAM>(VK_SPACE));
}

TEST_F(Win32Input, MouseMotionCarriesClientPositionAndButtons) {
    const struct {
        Uint32 state;
        WPARAM bits;
    } cases[] = {
        {0, 0},
        {SDL_BUTTON_LMASK, MK_LBUTTON},
        {SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON},
    };
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = sdlWindowIdOf(window);
        event.motion.x = 300;
        event.motion.y = 200;
        event.motion.state = c.state;
        push(event);
    }
    pumpMessages();
    const auto moves = receivedOf(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), std::size(cases));
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].hwnd, window);
        // lParam packs the client position, x in the low word and y in the high word; wParam
        // carries the MK_ bits of the held buttons.
        EXPECT_EQ(LOWORD(moves[i].lParam), 300);
        EXPECT_EQ(HIWORD(moves[i].lParam), 200);
        EXPECT_EQ(moves[i].wParam, cases[i].bits);
    }
}

TEST_F(Win32Input, WheelNotchesAreMultiplesOf120) {
    // One notch up gives +120 and two notches down give -240: the SDL step count times the Win32
    // wheel delta.
    for (Sint32 y : {1, -2}) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = sdlWindowIdOf(window);
        event.wheel.y = y;
        event.wheel.preciseY = static_cast<float>(y);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(event);
    }
    pumpMessages();
    const auto wheels = receivedOf(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[1].wParam), -240);
}

// WM_CLOSE goes to the procedure, whose default handling destroys the window and so sends
// WM_DESTROY.
TEST_F(Win32Input, CloseBoxSendsCloseAndDefaultHandlingDestroys) {
    SDL_Window* sdl = layer::sdlWindowOf(window);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = sdlWindowIdOf(window);
    push(event);
    pumpMessages();
    EXPECT_EQ(receivedOf(WM_CLOSE).size(), 1u);
    EXPECT_EQ(receivedOf(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(window));
    // The HWND is gone, but its SDL window stays mapped and alive, so the device can still use it.
    EXPECT_EQ(layer::sdlWindowOf(window), sdl);
    EXPECT_EQ(SDL_GetWindowFromID(SDL_GetWindowID(sdl)), sdl) << "the SDL window survives for the device";
}

// The close already destroys the window, so the following SDL_QUIT must not send a second
// WM_CLOSE, and no WM_QUIT reaches a window procedure.
TEST_F(Win32Input, QuitRequestClosesTheMainWindowOnce) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = sdlWindowIdOf(window);
    push(close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    pumpMessages();
    const auto closes = receivedOf(WM_CLOSE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].hwnd, window);
    EXPECT_TRUE(receivedOf(WM_QUIT).empty());
}

TEST_F(Win32Input, PostedMessagesComeBackInOrderAndEmptyQueueDoesNotBlock) {
    MSG msg;
    // PeekMessageA on an empty queue returns FALSE at once instead of waiting.
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    PostMessageA(window, WM_USER + 1, 11, 12);
    PostMessageA(window, WM_USER + 2, 21, 22);
    // PM_NOREMOVE leaves the message queued, so the next PM_REMOVE returns the same one.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 12);
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    // Messages taken by PeekMessageA alone never reach the procedure, so the log stays empty.
    EXPECT_TRUE(received().empty()) << "peeking dispatches nothing";
}

TEST_F(Win32Input, WaitingForInputEndsAtAMessageOrWhenItsTimeIsUp) {
    const DWORD kWait = 16;
    const Uint32 before = SDL_GetTicks();
    // No input arrives, so the wait times out after at least kWait milliseconds of SDL ticks.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, NULL, FALSE, kWait, QS_ALLINPUT), DWORD(WAIT_TIMEOUT));
    EXPECT_GE(SDL_GetTicks() - before, kWait);

    // A posted message and an SDL event each end the wait, and stay for PeekMessageA.
    PostMessageA(window, WM_USER + 1, 0, 0);
    // With no handles, WAIT_OBJECT_0 is the input slot; pumpMessages then dispatches the one
    // message that ended the wait.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, NULL, FALSE, 5000, QS_ALLINPUT), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(pumpMessages(), 1);
    push(keyEvent(SDL_KEYDOWN, SDLK_a, sdlWindowIdOf(window)));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, NULL, FALSE, 5000, QS_ALLINPUT), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(pumpMessages(), 1);
    EXPECT_EQ(receivedOf(WM_KEYDOWN).size(), 1u);

    // The layer has no objects to wait on.
    HANDLE handle = nullptr;
    // A handle count of 1 fails as a whole with WAIT_FAILED, even with a zero timeout.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &handle, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_FAILED));
}

}  // namespace
