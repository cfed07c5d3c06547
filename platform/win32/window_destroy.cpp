#include <windows.h>

#include "input_focus.h"
#include "message_queue.h"
#include "window_paint.h"
#include "window_registry.h"

#include <SDL.h>

#include <algorithm>

using namespace layer::win32;

// The window is hidden, gets WM_DESTROY, then its children go the same way. The SDL window
// itself stays alive until exit: the device's OpenGL context lives on it.
BOOL DestroyWindow(HWND hwnd) {
    Window* window = liveWindow(hwnd);
    if (window == nullptr || window->destroying) return FALSE;
    window->destroying = true;
    window->visible = false;
    if (window->sdl != nullptr) SDL_HideWindow(window->sdl);
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : std::vector<HWND>(window->children)) DestroyWindow(child);
    window->children.clear();
    window->destroyed = true;
    if (Window* parent = findWindow(window->parent)) {
        std::erase(parent->children, hwnd);
        invalidateWindow(parent->handle);
    }
    dropMessagesFor(hwnd);
    forgetWindow(hwnd);
    forgetPainting(hwnd);
    if (window->sdl != nullptr && liveTopLevelWindows().empty()) SDL_EnableScreenSaver();
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return liveWindow(hwnd) != nullptr ? TRUE : FALSE; }
