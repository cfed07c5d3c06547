// The device's GL 4.5 core context on an SDL window, and presentation into that window.
#pragma once

#include <windows.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <string>

namespace d3d9gl {

class GlContext {
public:
    // On the window behind `window`, or on a hidden window of its own when it is null.
    // Null and a reason in *error on failure.
    static std::unique_ptr<GlContext> create(HWND window, std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void makeCurrent() {
        if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
    }
    // Size of the window's client area in pixels.
    void windowSize(UINT* width, UINT* height) const;
    // Draws colour attachment 0 of `framebuffer` (width × height, row 0 on top) scaled
    // into the window, swaps, and paces to about 60 frames a second when no vsync does.
    void present(GLuint framebuffer, UINT width, UINT height);

private:
    GlContext() = default;
    void pace();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ownsWindow_ = false;
    bool paced_ = false;
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace d3d9gl
