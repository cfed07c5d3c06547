#include "window_registry.h"

#include <strings.h>

#include <deque>
#include <mutex>

namespace layer::win32 {
namespace {

std::mutex registryMutex;
// Deques: records stay at their address while more are added.
std::deque<WindowClass> classes;
std::deque<Window> windows;
ATOM nextAtom = 0xC000;
// Handles are small non-zero numbers, never reused.
uintptr_t nextHandle = 0x10010;

}  // namespace

ATOM addClass(const WindowClass& windowClass) {
    std::lock_guard lock(registryMutex);
    for (const WindowClass& c : classes)
        if (strcasecmp(c.name.c_str(), windowClass.name.c_str()) == 0) return 0;
    classes.push_back(windowClass);
    classes.back().atom = nextAtom++;
    return classes.back().atom;
}

const WindowClass* findClass(const char* name) {
    if (name == nullptr) return nullptr;
    std::lock_guard lock(registryMutex);
    for (const WindowClass& c : classes)
        if (strcasecmp(c.name.c_str(), name) == 0) return &c;
    return nullptr;
}

Window* addWindow(Window window) {
    std::lock_guard lock(registryMutex);
    window.handle = reinterpret_cast<HWND>(nextHandle);
    nextHandle += 0x10;
    windows.push_back(std::move(window));
    return &windows.back();
}

Window* findWindow(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    std::lock_guard lock(registryMutex);
    for (Window& w : windows)
        if (w.handle == hwnd) return &w;
    return nullptr;
}

Window* liveWindow(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w != nullptr && !w->destroyed ? w : nullptr;
}

Window* windowFromSdlId(Uint32 windowId) {
    if (windowId == 0) return nullptr;
    std::lock_guard lock(registryMutex);
    for (Window& w : windows)
        if (w.sdl != nullptr && SDL_GetWindowID(w.sdl) == windowId) return &w;
    return nullptr;
}

Window* mainWindow() {
    std::lock_guard lock(registryMutex);
    for (Window& w : windows)
        if (w.sdl != nullptr && !w.destroyed) return &w;
    return nullptr;
}

std::vector<Window*> liveTopLevelWindows() {
    std::lock_guard lock(registryMutex);
    std::vector<Window*> result;
    for (Window& w : windows)
        if (w.sdl != nullptr && !w.destroyed) result.push_back(&w);
    return result;
}

}  // namespace layer::win32
