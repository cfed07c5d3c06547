/*
 * Default window procedure: closes, stores and reads the window text, paints, and answers 0 for
 * windows that are gone and for any other message.
 */
#include <windows.h>

#include "window_paint.h"
#include "window_registry.h"

#include <algorithm>
#include <cstring>

using namespace layer::win32;

namespace {

LRESULT setText(Window& window, const char* text) {
    // A null text is stored as empty. A window backed by SDL also shows the text as its title.
    window.text = text != nullptr ? text : "";
    if (window.sdl != nullptr) SDL_SetWindowTitle(window.sdl, window.text.c_str());
    return TRUE;
}

// Copies at most size - 1 characters and a terminating zero; returns the characters copied.
LRESULT getText(const Window& window, WPARAM size, char* buffer) {
    if (buffer == nullptr || size == 0) return 0;
    // With size 5 and the text "Hello", four characters are copied, then a zero, and 4 is
    // returned.
    const size_t count = std::min<size_t>(window.text.size(), size - 1);
    std::memcpy(buffer, window.text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = liveWindow(hwnd);
    if (window == nullptr) return 0;
    switch (message) {
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_SETTEXT: return setText(*window, reinterpret_cast<const char*>(lParam));
        case WM_GETTEXT: return getText(*window, wParam, reinterpret_cast<char*>(lParam));
        case WM_PAINT: paintWindow(hwnd); return 0;
        default: return 0;
    }
}
