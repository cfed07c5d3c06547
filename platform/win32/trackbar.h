// The trackbar control ("msctls_trackbar32"): its state, where its parts lie, and how it is drawn.
#pragma once

#include <windows.h>

#include "window_registry.h"

namespace layer::win32 {

struct Trackbar {
    LONG rangeMin = 0;
    LONG rangeMax = 100;
    LONG position = 0;
    HWND leftBuddy = nullptr;
    HWND rightBuddy = nullptr;
    // The left button went down on it and is still held.
    bool dragging = false;
};

// Layout in the control's client area: the thumb's centre runs from kChannelInset to
// width - kChannelInset; the channel reaches a little beyond, and the ticks lie below.
constexpr int kChannelInset = 8;
constexpr int kThumbHalfWidth = 5;
constexpr int kThumbTop = 2;
constexpr int kThumbBodyBottom = 15;  // the point below it ends kThumbHalfWidth rows lower
constexpr int kChannelTop = 7;
constexpr int kChannelHeight = 4;
constexpr int kTickTop = 23;
constexpr int kTickLength = 3;

// The x of the thumb's centre for a value of the range, in a control `width` pixels wide.
int thumbCentre(int width, const Trackbar& bar, LONG value);
// The value of the range nearest to x.
LONG valueAt(int width, const Trackbar& bar, int x);

WNDPROC trackbarProcedure();
// The state of a live trackbar; null for other windows.
const Trackbar* trackbarOf(HWND hwnd);
void paintTrackbar(const Window& control, Canvas& canvas);

}  // namespace layer::win32
