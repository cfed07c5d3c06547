#include "controls.h"

#include <windows.h>

#include "canvas.h"
#include "system_colors.h"
#include "trackbar.h"
#include "window_paint.h"
#include "window_registry.h"

namespace layer::win32 {
namespace {

// A static control shows its text; a new text repaints it.
LRESULT CALLBACK staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_SETTEXT) invalidateWindow(hwnd);
    return result;
}

// SS_CENTER: each line centred, words wrapped at the control's width. Other alignments are
// drawn centred too: the layer's controls use this one only.
void paintStatic(const Window& control, Canvas& canvas) {
    canvas.centredText(control.text, control.width, systemColor(kColorButtonText));
}

}  // namespace

void registerControlClasses() {
    WindowClass trackbar;
    trackbar.name = TRACKBAR_CLASSA;
    trackbar.proc = trackbarProcedure();
    trackbar.paint = paintTrackbar;
    addClass(trackbar);
    WindowClass label;
    label.name = "static";
    label.proc = staticProc;
    label.paint = paintStatic;
    addClass(label);
}

}  // namespace layer::win32
