/*
 * Computes the default viewport as the largest centred rectangle with the options' aspect ratio
 * inside the back buffer. One side is fixed first, depending on whether the aspect is above 1, and
 * the other side is derived from it and truncated to an integer. If the derived side is too large,
 * the other side is fixed instead.
 */
#include "demo/letterbox.h"

#include "demo/d3dwindow.h"

#include <cmath>

namespace {

int32_t heightForWidth(int32_t width, float aspectRatio) {
    float height = static_cast<float>(width) / aspectRatio;
    return static_cast<int32_t>(height);
}

int32_t widthForHeight(int32_t height, float aspectRatio) {
    float width = static_cast<float>(height) * aspectRatio;
    return static_cast<int32_t>(width);
}

}  // namespace

D3DVIEWPORT9 letterboxViewport(const InitOptions& options) {
    const float aspect = options.aspectRatio;
    if (std::isnan(aspect) || aspect < 0.0f) {
        // No shape to keep: the whole back buffer.
        return D3DVIEWPORT9{0, 0, static_cast<DWORD>(options.width), static_cast<DWORD>(options.height), 0.0f, 1.0f};
    }
    int32_t width;
    int32_t height;
    // Example: an 800x600 buffer with aspect 16/9 keeps width 800 and derives height 450, which
    // fits.
    if (aspect > 1.0f) {
        width = options.width;
        height = heightForWidth(width, aspect);
    } else {
        height = options.height;
        width = widthForHeight(height, aspect);
    }
    if (height > options.height) {
        height = options.height;
        width = widthForHeight(height, aspect);
    } else if (width > options.width) {
        width = options.width;
        height = heightForWidth(width, aspect);
    }

    D3DVIEWPORT9 viewport{};
    // The side that matches the buffer gets offset 0, and the other side's spare pixels are halved
    // by the shift. In the example, Y = (600 - 450) >> 1 = 75.
    if (width == options.width) {
        viewport.X = 0;
        viewport.Y = static_cast<DWORD>(options.height - height) >> 1;
    } else {
        viewport.X = static_cast<DWORD>(options.width - width) >> 1;
        viewport.Y = 0;
    }
    viewport.Width = static_cast<DWORD>(width);
    viewport.Height = static_cast<DWORD>(height);
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    return viewport;
}
