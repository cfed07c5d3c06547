#include "window_paint.h"

#include "canvas.h"
#include "system_colors.h"
#include "ui_font.h"
#include "window_registry.h"

#include <SDL.h>
#include <layer/report.h>

#include <thread>
#include <unordered_map>

namespace layer::win32 {
namespace {

// Renderers of the painted windows; null after a renderer could not be made.
std::unordered_map<HWND, SDL_Renderer*> renderers;

bool paintedByLayer(const Window& window) {
    return window.sdl != nullptr && (window.background != nullptr || !window.children.empty());
}

Window* topLevelOf(HWND hwnd) {
    Window* window = liveWindow(hwnd);
    while (window != nullptr && window->sdl == nullptr) window = liveWindow(window->parent);
    return window;
}

SDL_Renderer* rendererOf(const Window& window) {
    const auto found = renderers.find(window.handle);
    if (found != renderers.end()) return found->second;
    SDL_Renderer* renderer = SDL_CreateRenderer(window.sdl, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) layer::report("window \"%s\" cannot be painted: %s", window.text.c_str(), SDL_GetError());
    renderers[window.handle] = renderer;
    return renderer;
}

}  // namespace

void invalidateWindow(HWND hwnd) {
    Window* window = topLevelOf(hwnd);
    if (window != nullptr && paintedByLayer(*window)) window->needsPaint = true;
}

bool takePaintMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    if ((filterMin != 0 || filterMax != 0) && (WM_PAINT < filterMin || WM_PAINT > filterMax)) return false;
    for (Window* window : liveTopLevelWindows()) {
        if (!window->needsPaint || !window->visible || window->minimized) continue;
        if (window->owner != std::this_thread::get_id() || (hwnd != nullptr && hwnd != window->handle)) continue;
        *msg = MSG{};
        msg->hwnd = window->handle;
        msg->message = WM_PAINT;
        msg->time = SDL_GetTicks();
        if (remove) window->needsPaint = false;
        return true;
    }
    return false;
}

void paintWindow(HWND hwnd) {
    Window* window = liveWindow(hwnd);
    if (window == nullptr || !paintedByLayer(*window)) return;
    window->needsPaint = false;
    SDL_Renderer* renderer = rendererOf(*window);
    if (renderer == nullptr) return;

    Canvas canvas(renderer, uiFont());
    SDL_RenderSetViewport(renderer, nullptr);
    const SDL_Color background = brushColor(window->background);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer);
    // Later controls over earlier ones, as the mouse finds them.
    for (HWND childHandle : window->children) {
        const Window* child = liveWindow(childHandle);
        if (child == nullptr || !child->visible || child->paint == nullptr) continue;
        canvas.setArea({child->x, child->y, child->width, child->height});
        child->paint(*child, canvas);
    }
    SDL_RenderPresent(renderer);
}

void forgetPainting(HWND hwnd) {
    const auto found = renderers.find(hwnd);
    if (found == renderers.end()) return;
    if (found->second != nullptr) SDL_DestroyRenderer(found->second);
    renderers.erase(found);
}

}  // namespace layer::win32
