#include <layer/sdl_video.h>

#include "sdl_events.h"
#include "window_registry.h"

#include <SDL.h>
#include <layer/report.h>
#include <services/headless.h>

#include <cstring>
#include <mutex>
#include <thread>

namespace layer {
namespace {

std::thread::id videoThread;

bool startVideo() {
    const bool userChoice = userChoseVideoDriver();
    if (!hasDisplay()) selectHeadlessDrivers();
    // Window surfaces (the painted windows') stay in memory: SDL would otherwise back them with
    // an accelerated renderer, whose GL context would take the device's place on the thread.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    layer::report("SDL video: %s", SDL_GetError());
    if (userChoice) return false;
    // A display variable that names no reachable display: fall back to off-screen windows.
    selectHeadlessDrivers(/*replaceVideo=*/true);
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

bool initVideo() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = startVideo();
        if (ready) videoThread = std::this_thread::get_id();
    });
    return ready;
}

bool isHeadless() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return !hasDisplay();
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::strcmp(driver, kHeadlessVideoDriver) == 0 || std::strcmp(driver, "dummy") == 0;
}

SDL_Window* sdlWindowOf(HWND hwnd) {
    const win32::Window* window = win32::findWindow(hwnd);
    return window != nullptr ? window->sdl : nullptr;
}

namespace win32 {

bool isVideoThread() { return SDL_WasInit(SDL_INIT_EVENTS) != 0 && std::this_thread::get_id() == videoThread; }

}  // namespace win32
}  // namespace layer
