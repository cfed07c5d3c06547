// A horizontal trackbar as Windows draws one without visual styles: a sunken channel, a raised
// thumb pointing down at the ticks below it (one per value with TBS_AUTOTICKS, else at both
// ends), the thumb's face dithered while it is dragged, and a dotted rectangle while it has focus.
#include "canvas.h"
#include "input_focus.h"
#include "system_colors.h"
#include "trackbar.h"

#include <algorithm>
#include <vector>

namespace layer::win32 {
namespace {

void drawTicks(Canvas& canvas, int width, const Trackbar& bar, bool everyValue) {
    std::vector<SDL_Point> ticks;
    auto tickAt = [&](long long value) {
        const int x = thumbCentre(width, bar, static_cast<LONG>(value));
        for (int y = kTickTop; y < kTickTop + kTickLength; y++) ticks.push_back({x, y});
    };
    // Every value, or on a range wider than the channel about one tick per pixel.
    const long long span = static_cast<long long>(bar.rangeMax) - bar.rangeMin;
    const long long channel = std::max(1, width - 2 * kChannelInset);
    const long long step = everyValue ? std::max(1LL, (span + channel - 1) / channel) : std::max(1LL, span);
    for (long long value = bar.rangeMin; value < bar.rangeMax; value += step) tickAt(value);
    tickAt(bar.rangeMax);
    canvas.points(ticks, systemColor(kColorButtonText));
}

// The thumb row by row: the body, then the point narrowing by a pixel on each side per row.
void drawThumb(Canvas& canvas, int centre, bool pressed) {
    const int left = centre - kThumbHalfWidth;
    const int right = centre + kThumbHalfWidth;
    const int pointTip = kThumbBodyBottom + kThumbHalfWidth;
    const SDL_Color face = systemColor(COLOR_3DFACE);
    const SDL_Color highlight = systemColor(kColor3dHighlight);
    const SDL_Color shadow = systemColor(kColor3dShadow);
    const SDL_Color darkShadow = systemColor(kColor3dDarkShadow);

    std::vector<SDL_Point> dither;
    for (int y = kThumbTop; y <= pointTip; y++) {
        const int inset = y > kThumbBodyBottom ? y - kThumbBodyBottom : 0;
        const int from = left + inset;
        const int to = right - inset;
        canvas.line(from, y, to, y, face);
        if (pressed)
            for (int x = from + 1; x < to; x++)
                if ((x + y) % 2 == 0) dither.push_back({x, y});
    }
    canvas.points(dither, highlight);

    canvas.line(left, kThumbTop, right - 1, kThumbTop, highlight);
    canvas.line(left, kThumbTop, left, kThumbBodyBottom, highlight);
    canvas.line(left, kThumbBodyBottom, centre, pointTip, highlight);
    canvas.line(right, kThumbTop, right, kThumbBodyBottom, darkShadow);
    canvas.line(right, kThumbBodyBottom, centre, pointTip, darkShadow);
    canvas.line(right - 1, kThumbTop + 1, right - 1, kThumbBodyBottom, shadow);
    canvas.line(right - 1, kThumbBodyBottom, centre, pointTip - 1, shadow);
}

}  // namespace

void paintTrackbar(const Window& control, Canvas& canvas) {
    static const Trackbar unset;
    const Trackbar* state = trackbarOf(control.handle);
    const Trackbar& bar = state != nullptr ? *state : unset;
    const int width = control.width;

    const int channelLeft = kChannelInset - 2;
    canvas.sunkenEdge({channelLeft, kChannelTop, width - 2 * channelLeft, kChannelHeight});
    drawTicks(canvas, width, bar, (control.style & TBS_AUTOTICKS) != 0);
    drawThumb(canvas, thumbCentre(width, bar, bar.position), bar.dragging);
    if (focusWindow() == control.handle) canvas.focusRect({0, 0, width, control.height});
}

}  // namespace layer::win32
