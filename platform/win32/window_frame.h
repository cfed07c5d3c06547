// Size of the frame and caption around a window's client area, by window style.
#pragma once

#include <windows.h>

namespace layer::win32 {

struct FrameSize {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What Windows 10 adds at 96 DPI: a sizable captioned window (WS_OVERLAPPEDWINDOW) has
// 8-pixel borders and a 23-pixel caption, 16 x 39 in all; a fixed captioned window has
// 3-pixel borders, 6 x 29 in all; child and plain pop-up windows have none.
FrameSize frameOf(DWORD style);

}  // namespace layer::win32
