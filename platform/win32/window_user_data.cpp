#include <windows.h>

#include "window_registry.h"

using namespace layer::win32;

// Only the user data slot exists. The Long forms keep 32 bits, as on 64-bit Windows.

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* window = liveWindow(hwnd);
    if (window == nullptr || index != GWLP_USERDATA) return 0;
    const LONG_PTR previous = window->userData;
    window->userData = value;
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    const Window* window = liveWindow(hwnd);
    if (window == nullptr || index != GWLP_USERDATA) return 0;
    return window->userData;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

LONG GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }
