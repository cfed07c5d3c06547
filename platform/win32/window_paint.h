// Painting of the layer's own windows: a top-level window whose class names a background brush,
// or which holds controls, is drawn by the layer with SDL's software renderer into its window
// surface (never with OpenGL, so the device's context stays as it is). The device's windows
// have neither and are never painted here.
//
// As in Win32, a change only marks the window; the WM_PAINT that paints it comes from
// PeekMessageA when the thread's queue holds nothing else, and DefWindowProcA paints.
#pragma once

#include <windows.h>

namespace layer::win32 {

// Marks the top-level window holding hwnd (hwnd itself or a control in it) for painting.
void invalidateWindow(HWND hwnd);
// A WM_PAINT for a window of the calling thread waiting to be painted (visible, not minimised)
// that passes the filters of PeekMessageA. Taking it (`remove`) clears the mark.
bool takePaintMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);
// Paints the window's background and its visible controls, and shows the result.
void paintWindow(HWND hwnd);
// The window is destroyed: its renderer goes.
void forgetPainting(HWND hwnd);

}  // namespace layer::win32
