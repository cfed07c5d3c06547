// The display mode chosen by ChangeDisplaySettingsA, taken up by a full-screen pop-up window.
#pragma once

#include <SDL.h>

namespace layer::win32 {

// True (and the mode) when a full-screen mode of this size was set.
bool fullscreenModeFor(int width, int height, SDL_DisplayMode* mode);

}  // namespace layer::win32
