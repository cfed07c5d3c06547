/*
 * Maps a system colour index, or a brush from GetSysColorBrush through its index, to a fixed
 * opaque RGBA colour. Indices not listed, including -1 for a foreign brush, give opaque black.
 */
#include "system_colors.h"

#include "system_handles.h"

namespace layer::win32 {

SDL_Color systemColor(int index) {
    switch (index) {
        case COLOR_3DFACE: return {240, 240, 240, 255};
        case kColor3dShadow: return {160, 160, 160, 255};
        case kColor3dHighlight: return {255, 255, 255, 255};
        case kColor3dDarkShadow: return {105, 105, 105, 255};
        case kColor3dLight: return {227, 227, 227, 255};
        default: return {0, 0, 0, 255};
    }
}

SDL_Color brushColor(HBRUSH brush) { return systemColor(systemBrushIndex(brush)); }

}  // namespace layer::win32
