#include "input_focus.h"

#include "window_paint.h"
#include "window_registry.h"

#include <algorithm>
#include <vector>

namespace layer::win32 {
namespace {

HWND focus = nullptr;
HWND capture = nullptr;
// Top-level windows in order of activation, latest last.
std::vector<HWND> activations;

// A control shows the focus: the windows losing and taking it are repainted.
void moveFocus(HWND hwnd) {
    if (hwnd == focus) return;
    invalidateWindow(focus);
    invalidateWindow(hwnd);
    focus = hwnd;
}

}  // namespace

HWND focusWindow() { return liveWindow(focus) != nullptr ? focus : nullptr; }

HWND setFocusWindow(HWND hwnd) {
    HWND previous = focusWindow();
    moveFocus(hwnd);
    return previous;
}

void activateWindow(HWND hwnd) {
    std::erase(activations, hwnd);
    activations.push_back(hwnd);
    moveFocus(hwnd);
}

void forgetWindow(HWND hwnd) {
    std::erase(activations, hwnd);
    if (capture == hwnd) capture = nullptr;
    if (focus != hwnd) return;
    focus = nullptr;
    for (auto it = activations.rbegin(); it != activations.rend(); ++it) {
        if (liveWindow(*it) != nullptr) {
            moveFocus(*it);
            return;
        }
    }
}

HWND mouseCapture() { return liveWindow(capture) != nullptr ? capture : nullptr; }

void setMouseCapture(HWND hwnd) { capture = hwnd; }

}  // namespace layer::win32
