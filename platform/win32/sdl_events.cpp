/*
 * Turns SDL keyboard, mouse, window and quit events into Win32 messages, posted to the queue of
 * the thread that created each target window. pumpSdlEvents runs only on the video thread. It
 * first turns a pending quit signal into a WM_CLOSE for the main window, then drains SDL's queue
 * through translateSdlEvent. Keys go, through keyTarget, to the focused window or to the SDL-named
 * top-level window. Mouse events descend from the top-level window to the deepest child under the
 * point, or go to the window holding capture. A press sets capture, and the file-level heldButtons
 * mask releases it when the last button comes up.
 */
#include "sdl_events.h"

#include "input_focus.h"
#include "keys.h"
#include "message_queue.h"
#include "quit_signals.h"
#include "window_paint.h"
#include "window_registry.h"

#include <cmath>
#include <strings.h>

namespace layer::win32 {
namespace {

// The time is SDL's millisecond tick count. The message is queued for the thread that created the
// window, so it is handled there and not on the video thread.
void post(const Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window.handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = SDL_GetTicks();
    postToThread(window.owner, msg);
}

const Window* topLevelOf(const Window* window) {
    while (window != nullptr && window->sdl == nullptr) window = findWindow(window->parent);
    return window;
}

// Keys go to the focused window when it lies in the window SDL names, else to that window;
// with no window named (no keyboard focus in SDL), to the focused window.
const Window* keyTarget(Uint32 windowId) {
    const Window* named = windowFromSdlId(windowId);
    // A window that is destroyed but still registered counts as no window.
    if (named != nullptr && named->destroyed) named = nullptr;
    const Window* focused = liveWindow(focusWindow());
    if (named == nullptr) return focused;
    // For example, focus on a button inside the named window sends keys to the button, while focus
    // in another top-level window sends them to the named window.
    if (focused != nullptr && topLevelOf(focused) == named) return focused;
    return named;
}

void postKey(const SDL_KeyboardEvent& key) {
    const UINT vk = virtualKeyOf(key.keysym);
    const Window* target = keyTarget(key.windowID);
    // Keys with no virtual-key mapping are dropped, as are keys with no target.
    if (vk == 0 || target == nullptr) return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // A key counts as a system key when Alt is held, or when it is Alt itself or F10; these get
    // WM_SYSKEYDOWN and WM_SYSKEYUP.
    const bool system = alt || vk == VK_MENU || vk == VK_F10;
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    if (system) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    // Repeat count 1, scan code, Alt context, previous state, transition state.
    DWORD flags = 1 | ((key.keysym.scancode & 0xFF) << 16);
    // Worked example: a first press of scancode 30 without Alt gives 1 | 30 << 16 = 0x001E0001,
    // and its release adds bits 30 and 31, giving 0xC01E0001.
    if (alt) flags |= 1u << 29;
    // Bit 30 means the key was already down, which holds on every release and on every
    // auto-repeat.
    if (!down || key.repeat) flags |= 1u << 30;
    if (!down) flags |= 1u << 31;
    post(*target, message, vk, static_cast<LPARAM>(flags));
}

// Only the left, right and middle buttons map to MK_ bits; other SDL buttons add nothing.
WPARAM buttonBits(Uint32 sdlButtons) {
    WPARAM bits = 0;
    if (sdlButtons & SDL_BUTTON_LMASK) bits |= MK_LBUTTON;
    if (sdlButtons & SDL_BUTTON_RMASK) bits |= MK_RBUTTON;
    if (sdlButtons & SDL_BUTTON_MMASK) bits |= MK_MBUTTON;
    return bits;
}

bool contains(const Window& child, int x, int y) {
    // The rectangle is half-open: a point on the right or bottom edge is outside it, and a window
    // of zero width or height contains no point.
    return x >= child.x && y >= child.y && x < child.x + child.width && y < child.y + child.height;
}

// Static controls let the mouse through to what lies under them, as in Win32.
bool takesMouse(const Window& window) { return window.visible && strcasecmp(window.className.c_str(), "static") != 0; }

struct MouseTarget {
    const Window* window = nullptr;
    int x = 0;
    int y = 0;
};

// The window under a point of a top-level client area (the latest created child on top),
// or the window holding the mouse while a button is down; coordinates in its client area.
MouseTarget mouseTarget(const Window* topLevel, int x, int y) {
    // While a window holds capture, it gets every move even outside its bounds. The point is
    // rebased by subtracting each ancestor's offset, up to the top-level window. For example, a
    // captured child at (10, 20) inside a group at (5, 5) sees the top-level point (40, 40) as
    // (25, 15).
    if (const Window* captured = liveWindow(mouseCapture())) {
        for (const Window* w = captured; w != topLevel && w != nullptr && w->sdl == nullptr;
             w = findWindow(w->parent)) {
            x -= w->x;
            y -= w->y;
        }
        return {captured, x, y};
    }
    MouseTarget target{topLevel, x, y};
    bool descended = true;
    // Each pass scans the current window's children from the latest created. It takes the first
    // one that is live, visible, not static and under the point, rebases the point into it, and
    // searches again. The loop stops when no child matches.
    while (descended) {
        descended = false;
        const auto& children = target.window->children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const Window* child = liveWindow(*it);
            if (child == nullptr || !takesMouse(*child) || !contains(*child, target.x, target.y)) continue;
            target = {child, target.x - child->x, target.y - child->y};
            descended = true;
            break;
        }
    }
    return target;
}

const Window* liveTopLevel(Uint32 windowId) {
    const Window* window = windowFromSdlId(windowId);
    return window != nullptr && !window->destroyed ? window : nullptr;
}

void postMouseMotion(const SDL_MouseMotionEvent& motion) {
    const Window* window = liveTopLevel(motion.windowID);
    if (window == nullptr) return;
    const MouseTarget target = mouseTarget(window, motion.x, motion.y);
    // Motion takes its button bits from SDL's own state, while button events use heldButtons.
    post(*target.window, WM_MOUSEMOVE, buttonBits(motion.state), MAKELPARAM(target.x, target.y));
}

UINT buttonMessage(Uint8 button, bool down) {
    switch (button) {
        case SDL_BUTTON_LEFT: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case SDL_BUTTON_RIGHT: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case SDL_BUTTON_MIDDLE: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default: return 0;
    }
}

// Mouse buttons held, tracked from the button events themselves.
Uint32 heldButtons = 0;

void postMouseButton(const SDL_MouseButtonEvent& button) {
    const Window* window = liveTopLevel(button.windowID);
    // Buttons other than left, right and middle give message 0 and are dropped before heldButtons
    // changes.
    const UINT message = buttonMessage(button.button, button.state == SDL_PRESSED);
    if (window == nullptr || message == 0) return;
    const MouseTarget target = mouseTarget(window, button.x, button.y);
    if (button.state == SDL_PRESSED) {
        heldButtons |= SDL_BUTTON(button.button);
        // Capture goes to the window under the press, so the following moves and the release reach
        // it even when the pointer leaves.
        setMouseCapture(target.window->handle);
    } else {
        heldButtons &= ~SDL_BUTTON(button.button);
        // Capture is kept until every tracked button is up.
        if (heldButtons == 0) setMouseCapture(nullptr);
    }
    // The bits are taken after the update, so a left press reports MK_LBUTTON and its release does
    // not.
    post(*target.window, message, buttonBits(heldButtons), MAKELPARAM(target.x, target.y));
}

// Wheel messages carry screen coordinates and go to the window under the mouse, else the focus.
void postMouseWheel(const SDL_MouseWheelEvent& wheel) {
    const Window* target = liveTopLevel(wheel.windowID);
    if (target == nullptr) target = liveWindow(focusWindow());
    if (target == nullptr) return;
    // The precise value carries fractional notches. For example, 0.5 of a notch times WHEEL_DELTA
    // (120) gives a delta of 60. The integer y is the fallback when the precise value is 0.
    float notches = wheel.preciseY != 0.0f ? wheel.preciseY : static_cast<float>(wheel.y);
    // Flipped input is negated so the delta's sign means the same for both directions.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    const short delta = static_cast<short>(std::lround(notches * WHEEL_DELTA));
    int left = 0;
    int top = 0;
    // Screen coordinates are the top-level window's position plus SDL's window-relative mouse
    // position. If no top-level window is found, the position stays at 0, 0.
    if (const Window* topLevel = topLevelOf(target)) SDL_GetWindowPosition(topLevel->sdl, &left, &top);
    post(*target, WM_MOUSEWHEEL, MAKEWPARAM(buttonBits(heldButtons), delta),
         MAKELPARAM(left + wheel.mouseX, top + wheel.mouseY));
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    Window* window = windowFromSdlId(event.windowID);
    if (window == nullptr || window->destroyed) return;
    switch (event.event) {
        // The close box only posts WM_CLOSE; the window procedure decides what closing does.
        case SDL_WINDOWEVENT_CLOSE: post(*window, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: activateWindow(window->handle); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL gives the new client size in data1 and data2. It is stored before the repaint so
            // painting sees it.
            window->width = event.data1;
            window->height = event.data2;
            invalidateWindow(window->handle);
            break;
        case SDL_WINDOWEVENT_EXPOSED: invalidateWindow(window->handle); break;
        case SDL_WINDOWEVENT_MINIMIZED: window->minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED: window->minimized = false; break;
        default: break;
    }
}

// A quit request (the last window closed, a signal) closes the main window, once.
void handleQuit() {
    const Window* window = mainWindow();
    // Nothing is posted when WM_CLOSE is already queued for the main window, so a signal and
    // SDL_QUIT together close it once.
    if (window == nullptr || isQueued(window->owner, window->handle, WM_CLOSE)) return;
    post(*window, WM_CLOSE, 0, 0);
}

}  // namespace

void pumpSdlEvents() {
    // On any other thread the call does nothing, leaving any pending quit signal for the video
    // thread.
    if (!isVideoThread()) return;
    // A quit signal waits for a main window to close.
    if (mainWindow() != nullptr && takeQuitSignal()) handleQuit();
    // SDL's queue is drained until empty, each event translated at once, so messages are posted in
    // SDL's order.
    SDL_Event event;
    while (SDL_PollEvent(&event)) translateSdlEvent(event);
}

void translateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: postKey(event.key); break;
        case SDL_MOUSEMOTION: postMouseMotion(event.motion); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: postMouseButton(event.button); break;
        case SDL_MOUSEWHEEL: postMouseWheel(event.wheel); break;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        case SDL_QUIT: handleQuit(); break;
        default: break;
    }
}

}  // namespace layer::win32
