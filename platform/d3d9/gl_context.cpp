/*
 * Creates a GL 4.5 core context through SDL, either on the window behind an HWND or on a hidden
 * 1×1 window it owns. It chooses vsync from a switch and the headless mode. present() blits a
 * framebuffer flipped and scaled into the window, swaps, and paces the loop when vsync is wanted
 * but not available.
 */
#include "gl_context.h"

#include <gl/gl_debug.h>
#include <layer/sdl_video.h>
#include <services/switches.h>

#include <thread>

namespace d3d9gl {
namespace {

// This is 16666666 ns, integer division of one second by 60.
constexpr auto kFrameTime = std::chrono::nanoseconds(1'000'000'000 / 60);

bool vsyncDisabled() { return layer::switchOn("ORVEL_NO_VSYNC"); }

void setContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, gl::debugOutputWanted() ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::create(HWND window, std::string* error) {
    // Attributes must be set before SDL_GL_CreateContext reads them.
    if (!layer::initVideo()) {
        *error = "no video";
        return nullptr;
    }
    std::unique_ptr<GlContext> context(new GlContext);
    setContextAttributes();
    if (window != nullptr) {
        context->window_ = layer::sdlWindowOf(window);
        if (context->window_ == nullptr) {
            *error = "the window handle names no top-level window";
            return nullptr;
        }
    } else {
        context->window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Only a window created here is destroyed by the destructor.
        context->ownsWindow_ = context->window_ != nullptr;
        if (context->window_ == nullptr) {
            *error = SDL_GetError();
            return nullptr;
        }
    }
    context->context_ = SDL_GL_CreateContext(context->window_);
    // On failure the unique_ptr runs the destructor, which also destroys an owned hidden window.
    if (context->context_ == nullptr) {
        *error = SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(context->window_, context->context_);
    const bool noVsync = vsyncDisabled();
    // Vsync needs the switch to be off, a non-headless run, and SDL accepting interval 1.
    const bool vsync = !noVsync && !layer::isHeadless() && SDL_GL_SetSwapInterval(1) == 0;
    // With the switch on, the interval is set to 0 and no pacing follows.
    if (noVsync) SDL_GL_SetSwapInterval(0);
    // Pacing is used only when vsync was wanted but is unavailable, for example when running
    // headless.
    context->paced_ = !noVsync && !vsync;
    return context;
}

GlContext::~GlContext() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (ownsWindow_) SDL_DestroyWindow(window_);
}

void GlContext::windowSize(UINT* width, UINT* height) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    *width = UINT(w > 0 ? w : 1);
    *height = UINT(h > 0 ? h : 1);
}

void GlContext::present(GLuint framebuffer, UINT width, UINT height) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A zero-size drawable, such as a minimised window, skips the blit but still swaps and paces.
    if (w > 0 && h > 0) {
        // The scissor test and colour mask are reset so the device's state cannot clip the blit;
        // they stay changed afterwards.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Row 0 of the back buffer is the top: flip into GL's bottom-up window.
        glBlitNamedFramebuffer(framebuffer, 0, 0, 0, GLint(width), GLint(height), 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                               GL_LINEAR);
    }
    SDL_GL_SwapWindow(window_);
    pace();
}

void GlContext::pace() {
    if (!paced_) return;
    const auto now = std::chrono::steady_clock::now();
    // When early, the loop sleeps and then advances by one frame from the deadline, which keeps a
    // steady 60 Hz. When late, it restarts from now, so a slow frame causes no burst of catch-up
    // frames. The first call always takes the late branch.
    if (now < nextFrame_) {
        std::this_thread::sleep_until(nextFrame_);
        nextFrame_ += kFrameTime;
    } else {
        nextFrame_ = now + kFrameTime;
    }
}

}  // namespace d3d9gl
