#include <windows.h>

#include "message_queue.h"
#include "sdl_events.h"
#include "window_paint.h"
#include "window_registry.h"

#include <SDL.h>

#include <thread>

using namespace layer::win32;

// Never blocks. A window waiting to be painted gets its WM_PAINT once nothing else is queued.
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (msg == nullptr) return FALSE;
    pumpSdlEvents();
    const bool remove = (removeMsg & PM_REMOVE) != 0;
    if (takeMessage(msg, hwnd, filterMin, filterMax, remove)) return TRUE;
    return takePaintMessage(msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

// No character messages are made.
BOOL TranslateMessage(const MSG* /*msg*/) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    const Window* window = liveWindow(msg->hwnd);
    if (window == nullptr || window->proc == nullptr) return 0;
    return window->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// A null window posts to the calling thread itself.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::thread::id thread = std::this_thread::get_id();
    if (hwnd != nullptr) {
        const Window* window = liveWindow(hwnd);
        if (window == nullptr) return FALSE;
        thread = window->owner;
    }
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = SDL_GetTicks();
    postToThread(thread, msg);
    return TRUE;
}

// Calls the window procedure at once, on the calling thread.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* window = liveWindow(hwnd);
    if (window == nullptr || window->proc == nullptr) return 0;
    return window->proc(hwnd, message, wParam, lParam);
}
