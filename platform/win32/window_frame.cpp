#include "window_frame.h"

namespace layer::win32 {
namespace {

constexpr int captionHeight = 23;
constexpr int sizingBorder = 8;
constexpr int fixedBorder = 3;
constexpr int thinBorder = 1;

}  // namespace

FrameSize frameOf(DWORD style) {
    if (style & WS_CHILD) return {};
    int border = 0;
    if (style & WS_THICKFRAME)
        border = sizingBorder;
    else if ((style & WS_CAPTION) == WS_CAPTION)
        border = fixedBorder;
    else if (style & WS_BORDER)
        border = thinBorder;
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? captionHeight : 0;
    return {border, border + caption, border, border};
}

}  // namespace layer::win32
