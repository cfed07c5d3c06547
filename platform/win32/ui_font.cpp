#include "ui_font.h"

#include <layer/report.h>

namespace layer::win32 {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels at SDL_ttf's 72 dpi: about the height of the 9-point dialog font at 96 dpi.
constexpr int kFontSize = 12;

TTF_Font* openFont() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        layer::report("SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(kFontFile, kFontSize);
    if (font == nullptr) {
        layer::report("font %s: %s", kFontFile, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    return font;
}

}  // namespace

TTF_Font* uiFont() {
    static TTF_Font* const font = openFont();
    return font;
}

}  // namespace layer::win32
