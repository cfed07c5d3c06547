#include <windows.h>

#include "message_queue.h"
#include "sdl_events.h"
#include "window_paint.h"

#include <SDL.h>

#include <algorithm>

using namespace layer::win32;

namespace {

// A message posted from another thread does not wake SDL's wait: the queue is looked at again
// at least this often.
constexpr Uint32 kQueueLookMs = 4;

bool messageQueued() {
    MSG msg;
    return takeMessage(&msg, nullptr, 0, 0, false) || takePaintMessage(&msg, nullptr, 0, 0, false);
}

}  // namespace

// Waits for input only: the layer has no objects to wait on, so `count` must be 0, and every
// message wakes it. Returns at once while the thread's queue holds a message.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* /*handles*/, BOOL /*waitAll*/, DWORD milliseconds,
                                DWORD /*wakeMask*/) {
    if (count != 0) return WAIT_FAILED;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        pumpSdlEvents();
        if (messageQueued()) return WAIT_OBJECT_0;
        const Uint32 waited = SDL_GetTicks() - start;
        if (milliseconds != INFINITE && waited >= milliseconds) return WAIT_TIMEOUT;
        const Uint32 left = milliseconds == INFINITE ? kQueueLookMs : std::min(milliseconds - waited, kQueueLookMs);
        if (isVideoThread()) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
        } else {
            SDL_Delay(left);
        }
    }
}
