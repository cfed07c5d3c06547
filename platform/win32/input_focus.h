// Keyboard focus and the window that holds the mouse while a button is down.
#pragma once

#include <windows.h>

namespace layer::win32 {

HWND focusWindow();
// Gives the keyboard focus to a window (null: no window). Returns the previous focus.
HWND setFocusWindow(HWND hwnd);
// Activates a top-level window: it takes the focus and becomes the latest active window.
void activateWindow(HWND hwnd);
// A window is going away: focus returns to the most recently active window still alive.
void forgetWindow(HWND hwnd);

HWND mouseCapture();
void setMouseCapture(HWND hwnd);

}  // namespace layer::win32
