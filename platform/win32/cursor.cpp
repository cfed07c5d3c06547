/*
 * ShowCursor keeps an atomic counter, starting at 0, and mirrors it onto SDL's cursor after each
 * change, but only once video is running.
 */
#include "cursor.h"

#include <windows.h>

#include <SDL.h>

#include <atomic>

namespace layer::win32 {
namespace {

std::atomic<int> displayCount{0};

}  // namespace

void applyCursorVisibility() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_ShowCursor(displayCount.load() >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace layer::win32

int ShowCursor(BOOL show) {
    using layer::win32::displayCount;
    // The value returned is the count after the change, not before it.
    const int count = show ? ++displayCount : --displayCount;
    layer::win32::applyCursorVisibility();
    return count;
}
