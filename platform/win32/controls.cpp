#include "controls.h"

#include <windows.h>

#include "window_registry.h"

#include <unordered_map>

namespace layer::win32 {
namespace {

// Trackbar: a position kept in [min, max], a buddy window at each end, and the thumb
// following the left mouse button, reported to the parent with WM_HSCROLL. Nothing is drawn.
struct Trackbar {
    LONG rangeMin = 0;
    LONG rangeMax = 100;
    LONG position = 0;
    HWND leftBuddy = nullptr;
    HWND rightBuddy = nullptr;
};

constexpr int channelInset = 8;

std::unordered_map<HWND, Trackbar> trackbars;

LONG clampToRange(const Trackbar& bar, LONG value) {
    if (value > bar.rangeMax) value = bar.rangeMax;
    if (value < bar.rangeMin) value = bar.rangeMin;
    return value;
}

// The buddy sits beside the trackbar, centred vertically.
void placeBuddy(const Window& bar, HWND buddyHandle, bool left) {
    Window* buddy = liveWindow(buddyHandle);
    if (buddy == nullptr) return;
    buddy->x = left ? bar.x - buddy->width : bar.x + bar.width;
    buddy->y = bar.y + (bar.height - buddy->height) / 2;
}

HWND setBuddy(HWND hwnd, Trackbar& bar, bool left, HWND buddy) {
    HWND& slot = left ? bar.leftBuddy : bar.rightBuddy;
    const HWND previous = slot;
    slot = buddy;
    if (const Window* window = liveWindow(hwnd)) placeBuddy(*window, buddy, left);
    return previous;
}

LONG positionAt(const Window& window, const Trackbar& bar, int x) {
    const int channel = window.width - 2 * channelInset;
    if (channel <= 0) return bar.rangeMin;
    const double fraction = static_cast<double>(x - channelInset) / channel;
    return clampToRange(bar, bar.rangeMin + static_cast<LONG>(fraction * (bar.rangeMax - bar.rangeMin) + 0.5));
}

void notifyParent(HWND hwnd, WORD code, LONG position) {
    const Window* window = liveWindow(hwnd);
    if (window == nullptr || window->parent == nullptr) return;
    SendMessageA(window->parent, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(hwnd));
}

void followMouse(HWND hwnd, Trackbar& bar, LPARAM lParam) {
    const Window* window = liveWindow(hwnd);
    if (window == nullptr) return;
    bar.position = positionAt(*window, bar, static_cast<short>(LOWORD(lParam)));
    notifyParent(hwnd, TB_THUMBTRACK, bar.position);
}

LRESULT CALLBACK trackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Trackbar& bar = trackbars[hwnd];
    switch (message) {
        case TBM_GETPOS: return bar.position;
        case TBM_SETPOS: bar.position = clampToRange(bar, static_cast<LONG>(lParam)); return 0;
        case TBM_SETRANGEMIN:
            bar.rangeMin = static_cast<LONG>(lParam);
            if (bar.position < bar.rangeMin) bar.position = bar.rangeMin;
            return 0;
        case TBM_SETRANGEMAX:
            bar.rangeMax = static_cast<LONG>(lParam);
            if (bar.position > bar.rangeMax) bar.position = bar.rangeMax;
            return 0;
        case TBM_SETBUDDY:
            return reinterpret_cast<LRESULT>(setBuddy(hwnd, bar, wParam != FALSE, reinterpret_cast<HWND>(lParam)));
        case WM_LBUTTONDOWN: followMouse(hwnd, bar, lParam); return 0;
        case WM_MOUSEMOVE:
            if (wParam & MK_LBUTTON) followMouse(hwnd, bar, lParam);
            return 0;
        case WM_LBUTTONUP:
            notifyParent(hwnd, TB_THUMBPOSITION, bar.position);
            notifyParent(hwnd, TB_ENDTRACK, 0);
            return 0;
        case WM_DESTROY: trackbars.erase(hwnd); return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// A static control only shows its text; WM_SETTEXT is the default handling.
LRESULT CALLBACK staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void registerControlClasses() {
    WindowClass trackbar;
    trackbar.name = TRACKBAR_CLASSA;
    trackbar.proc = trackbarProc;
    addClass(trackbar);
    WindowClass label;
    label.name = "static";
    label.proc = staticProc;
    addClass(label);
}

}  // namespace layer::win32
