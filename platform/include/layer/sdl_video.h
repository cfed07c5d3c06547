// SDL video for the layer's windows: start-up, headless detection and the SDL window behind a handle.
#pragma once

#include <windows.h>

struct SDL_Window;

namespace layer {

// Starts SDL's video and event subsystems once. Without a display (neither DISPLAY nor
// WAYLAND_DISPLAY set) it first selects the "offscreen" video driver and the "dummy" audio
// driver, unless the user chose drivers. True when video is ready.
bool initVideo();

// True when there is no display to show windows on (offscreen or dummy video).
bool isHeadless();

// The SDL window behind a top-level window (it stays alive after DestroyWindow, until exit).
// Null for child windows and handles that never named a window.
SDL_Window* sdlWindowOf(HWND hwnd);

}  // namespace layer
