/*
 * Implements RegisterClassExA and CreateWindowExA on top of the window registry. Both first
 * register the built-in control classes once. Creation looks up the class and checks the parent.
 * It then builds a window record whose client size is the outer size less the frame, and gives a
 * top-level window a hidden OpenGL SDL window. The record is registered and linked into its
 * parent's children. WM_CREATE is sent, and the window is shown only afterwards when WS_VISIBLE
 * asks for it.
 */
#include <windows.h>

#include <layer/report.h>
#include <layer/sdl_video.h>

#include "controls.h"
#include "cursor.h"
#include "display_settings.h"
#include "window_frame.h"
#include "window_registry.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace layer::win32;

namespace {

// call_once makes concurrent first calls register the control classes exactly once.
void ensureControlClasses() {
    static std::once_flag once;
    std::call_once(once, registerControlClasses);
}

// The device draws with OpenGL 4.5 core into its own framebuffers, so the window needs
// no depth or stencil buffer of its own.
void requestGlContextAttributes() {
    // SDL applies these attributes to windows created afterwards, so they are set before each
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

int screenPosition(int outer, int frame) {
    // CW_USEDEFAULT lets SDL choose the position. Otherwise the frame offset turns the outer
    // position into the client area's; for example, x 100 with a left frame of 4 gives 104.
    return outer == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : outer + frame;
}

// Created hidden; shown once WM_CREATE has been handled. SDL windows are at least 1 x 1.
SDL_Window* createSdlWindow(const Window& window) {
    if (!layer::initVideo()) return nullptr;
    requestGlContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    // A thick frame makes the window resizable, and a popup without a full caption gets no border.
    if (window.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if ((window.style & WS_POPUP) && (window.style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    const FrameSize frame = frameOf(window.style);
    SDL_Window* sdl = SDL_CreateWindow(window.text.c_str(), screenPosition(window.x, frame.left),
                                       screenPosition(window.y, frame.top), std::max(1, window.width),
                                       std::max(1, window.height), flags);
    if (sdl == nullptr) {
        layer::report("SDL window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_DisplayMode mode;
    // A popup whose size matches a fullscreen mode switches the display to that mode.
    if ((window.style & WS_POPUP) && fullscreenModeFor(window.width, window.height, &mode)) {
        SDL_SetWindowDisplayMode(sdl, &mode);
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN);
    }
    return sdl;
}

}  // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    ensureControlClasses();
    // Registration fails with 0 when the class name is missing or empty or the procedure is null.
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpszClassName[0] == '\0' || wc->lpfnWndProc == nullptr)
        return 0;
    WindowClass windowClass;
    windowClass.name = wc->lpszClassName;
    windowClass.proc = wc->lpfnWndProc;
    windowClass.background = wc->hbrBackground;
    return addClass(windowClass);
}

// A top-level window's size is its outer size: the client area is smaller by the frame.
// Child windows are the layer's own objects, placed in the parent's client area.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    ensureControlClasses();
    const WindowClass* windowClass = findClass(className);
    if (windowClass == nullptr) return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = liveWindow(parent);
    // A child window, or a window given any parent, needs that parent to be live.
    if ((child || parent != nullptr) && parentWindow == nullptr) return nullptr;

    Window window;
    window.className = windowClass->name;
    window.proc = windowClass->proc;
    window.background = windowClass->background;
    window.paint = windowClass->paint;
    window.text = windowName != nullptr ? windowName : "";
    window.style = style;
    window.exStyle = exStyle;
    window.id = menu;
    window.owner = std::this_thread::get_id();
    window.x = x;
    window.y = y;
    const FrameSize frame = frameOf(style);
    // For example, 640 x 480 with frame sides of 4 and a top of 24 gives a 632 x 452 client area.
    // A frame larger than the size gives 0, never a negative size.
    window.width = std::max(0, width - frame.left - frame.right);
    window.height = std::max(0, height - frame.top - frame.bottom);
    if (child) {
        // Only child windows record the parent; a top-level window keeps none even when one was
        // passed.
        window.parent = parent;
    } else {
        window.sdl = createSdlWindow(window);
        // If the SDL window cannot be made, creation fails before anything is registered.
        if (window.sdl == nullptr) return nullptr;
        SDL_DisableScreenSaver();
        applyCursorVisibility();
    }
    // addWindow takes the record by move; the handle comes from the stored entry.
    const HWND hwnd = addWindow(std::move(window))->handle;
    // The child is appended last, so mouseTarget treats it as topmost among its siblings.
    if (child) parentWindow->children.push_back(hwnd);

    // Messages sent during creation see the window with user data 0.
    CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x,
                         static_cast<LONG>(style), windowName, className, exStyle};
    // A WM_CREATE result of -1 destroys the window, and creation returns null.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The window procedure may destroy the window while handling WM_CREATE; creation then returns
    // null.
    if (!IsWindow(hwnd)) return nullptr;
    // The window was created hidden, so WS_VISIBLE takes effect only now, after WM_CREATE.
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}
