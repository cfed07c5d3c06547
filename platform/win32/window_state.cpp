#include <windows.h>

#include "input_focus.h"
#include "window_paint.h"
#include "window_registry.h"

#include <SDL.h>

using namespace layer::win32;

namespace {

void minimize(Window& window) {
    window.minimized = true;
    if (window.sdl != nullptr) SDL_MinimizeWindow(window.sdl);
}

void show(Window& window, bool activate) {
    window.visible = true;
    invalidateWindow(window.handle);
    if (window.sdl == nullptr) return;
    SDL_ShowWindow(window.sdl);
    if (activate) activateWindow(window.handle);
}

}  // namespace

// Showing a top-level window activates it: it takes the keyboard focus.
BOOL ShowWindow(HWND hwnd, int cmdShow) {
    Window* window = liveWindow(hwnd);
    if (window == nullptr) return FALSE;
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    switch (cmdShow) {
        case SW_HIDE:
            window->visible = false;
            if (window->sdl != nullptr) SDL_HideWindow(window->sdl);
            break;
        case SW_MINIMIZE:
            show(*window, false);
            minimize(*window);
            break;
        case SW_SHOWNORMAL:
            if (window->minimized && window->sdl != nullptr) SDL_RestoreWindow(window->sdl);
            window->minimized = false;
            show(*window, true);
            break;
        default: show(*window, true); break;
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND hwnd) {
    Window* window = liveWindow(hwnd);
    if (window == nullptr || window->sdl == nullptr) return FALSE;
    SDL_RaiseWindow(window->sdl);
    activateWindow(hwnd);
    return TRUE;
}

HWND SetFocus(HWND hwnd) {
    if (hwnd != nullptr && liveWindow(hwnd) == nullptr) return nullptr;
    return setFocusWindow(hwnd);
}

HWND GetFocus() { return focusWindow(); }

// Minimises only: the window, its messages and the device on it keep working.
BOOL CloseWindow(HWND hwnd) {
    Window* window = liveWindow(hwnd);
    if (window == nullptr) return FALSE;
    if (window->sdl != nullptr) minimize(*window);
    return TRUE;
}

BOOL IsIconic(HWND hwnd) {
    const Window* window = liveWindow(hwnd);
    return window != nullptr && window->minimized ? TRUE : FALSE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    const Window* window = liveWindow(hwnd);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = {0, 0, window->width, window->height};
    return TRUE;
}

// The whole window is repainted, background and all, whatever the rectangle and erase flag.
BOOL InvalidateRect(HWND hwnd, const RECT* /*rect*/, BOOL /*erase*/) {
    if (hwnd == nullptr) return TRUE;
    if (liveWindow(hwnd) == nullptr) return FALSE;
    invalidateWindow(hwnd);
    return TRUE;
}
