// The font the layer writes its controls' texts in: DejaVu Sans from the fonts-dejavu-core package.
#pragma once

#include <SDL_ttf.h>

namespace layer::win32 {

// Opened once; null (reported once) when SDL_ttf or the font file cannot be had.
TTF_Font* uiFont();

}  // namespace layer::win32
