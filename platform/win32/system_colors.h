// The system colours the layer paints its windows with, as Windows 10 sets them.
#pragma once

#include <windows.h>

#include <SDL.h>

namespace layer::win32 {

// Indices of GetSysColorBrush; COLOR_3DFACE is in <windows.h>.
constexpr int kColorButtonText = 18;
constexpr int kColor3dShadow = 16;
constexpr int kColor3dHighlight = 20;
constexpr int kColor3dDarkShadow = 21;
constexpr int kColor3dLight = 22;

// The colour of a system colour index; black for unknown indices.
SDL_Color systemColor(int index);
// The colour of a brush from GetSysColorBrush; black for any other brush.
SDL_Color brushColor(HBRUSH brush);

}  // namespace layer::win32
