// A trackbar keeps its position within its range, has a buddy window at each end, follows the
// left mouse button and the arrow, page, Home and End keys, and reports to its parent with
// WM_HSCROLL. A change it makes or is told to make with redraw on repaints it.
#include "trackbar.h"

#include "input_focus.h"
#include "window_paint.h"

#include <algorithm>
#include <unordered_map>

namespace layer::win32 {
namespace {

// Trackbar state is kept per window handle. trackbarProc creates an entry with operator[] on any
// message, and WM_DESTROY erases it.
std::unordered_map<HWND, Trackbar> trackbars;

// The maximum is applied before the minimum, so an inverted range yields rangeMin. For example,
// min 10, max 5 and value 7 become 5, then 10.
LONG clampToRange(const Trackbar& bar, LONG value) {
    if (value > bar.rangeMax) value = bar.rangeMax;
    if (value < bar.rangeMin) value = bar.rangeMin;
    return value;
}

// A window that is not live counts as 0 wide, which valueAt turns into rangeMin.
int widthOf(HWND hwnd) {
    const Window* window = liveWindow(hwnd);
    return window != nullptr ? window->width : 0;
}

void redrawIf(WPARAM redraw, HWND hwnd) {
    if (redraw) invalidateWindow(hwnd);
}

// The buddy sits beside the trackbar, centred vertically.
void placeBuddy(const Window& bar, HWND buddyHandle, bool left) {
    Window* buddy = liveWindow(buddyHandle);
    if (buddy == nullptr) return;
    // For example, with the bar at x 50 and 100 wide, a 20-wide buddy goes to x 30 on the left or
    // x 150 on the right. With a bar 30 high and a buddy 20 high, the buddy sits 5 below the bar's
    // top.
    buddy->x = left ? bar.x - buddy->width : bar.x + bar.width;
    buddy->y = bar.y + (bar.height - buddy->height) / 2;
    invalidateWindow(buddyHandle);
}

HWND setBuddy(HWND hwnd, Trackbar& bar, bool left, HWND buddy) {
    // The slot is a reference into the stored bar, so the assignment updates the map's entry. The
    // old handle becomes TBM_SETBUDDY's result.
    HWND& slot = left ? bar.leftBuddy : bar.rightBuddy;
    const HWND previous = slot;
    slot = buddy;
    // Only the new buddy is placed; the previous one stays where it was.
    if (const Window* window = liveWindow(hwnd)) placeBuddy(*window, buddy, left);
    return previous;
}

void notifyParent(HWND hwnd, WORD code, LONG position) {
    const Window* window = liveWindow(hwnd);
    if (window == nullptr || window->parent == nullptr) return;
    // The notification is sent synchronously, with the position in the high word of wParam and the
    // trackbar's handle in lParam. Top-level trackbars notify nobody.
    SendMessageA(window->parent, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(hwnd));
}

void moveThumb(HWND hwnd, Trackbar& bar, LONG position) {
    // Invalidation happens only on a real change, so dragging over the same value does not
    // repaint.
    if (position != bar.position) invalidateWindow(hwnd);
    bar.position = position;
}

void followMouse(HWND hwnd, Trackbar& bar, LPARAM lParam) {
    // x is read as signed 16 bits, so a drag left of the control gives a negative x, which valueAt
    // clamps to rangeMin.
    moveThumb(hwnd, bar, valueAt(widthOf(hwnd), bar, static_cast<short>(LOWORD(lParam))));
    notifyParent(hwnd, TB_THUMBTRACK, bar.position);
}

void setDragging(HWND hwnd, Trackbar& bar, bool dragging) {
    if (bar.dragging != dragging) invalidateWindow(hwnd);
    bar.dragging = dragging;
}

struct KeyStep {
    WORD code;
    LONG target;
};

// The scroll code and target position of a key, or code 0xFFFF for keys the trackbar ignores.
KeyStep keyStep(const Trackbar& bar, WPARAM key) {
    // A page is a fifth of the span, at least 1. For example, 0 to 100 gives 20, and 0 to 3 gives
    // 1.
    const LONG page = std::max<LONG>(1, (bar.rangeMax - bar.rangeMin) / 5);
    switch (key) {
        case VK_LEFT:
        case VK_UP: return {TB_LINEUP, bar.position - 1};
        case VK_RIGHT:
        case VK_DOWN: return {TB_LINEDOWN, bar.position + 1};
        case VK_PRIOR: return {TB_PAGEUP, bar.position - page};
        case VK_NEXT: return {TB_PAGEDOWN, bar.position + page};
        case VK_HOME: return {TB_TOP, bar.rangeMin};
        case VK_END: return {TB_BOTTOM, bar.rangeMax};
        default: return {0xFFFF, bar.position};
    }
}

void keyDown(HWND hwnd, Trackbar& bar, WPARAM key) {
    const KeyStep step = keyStep(bar, key);
    if (step.code == 0xFFFF) return;
    moveThumb(hwnd, bar, clampToRange(bar, step.target));
    // Key notifications carry position 0; the parent reads the new position with TBM_GETPOS.
    notifyParent(hwnd, step.code, 0);
}

void keyUp(HWND hwnd, const Trackbar& bar, WPARAM key) {
    // Releasing any key the trackbar acts on ends tracking; ignored keys send nothing.
    if (keyStep(bar, key).code != 0xFFFF) notifyParent(hwnd, TB_ENDTRACK, 0);
}

LRESULT CALLBACK trackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handle seen for the first time gets a default bar: range 0 to 100, position 0.
    Trackbar& bar = trackbars[hwnd];
    switch (message) {
        case TBM_GETPOS: return bar.position;
        case TBM_SETPOS:
            // The new position comes in lParam and wParam is the redraw flag; the parent is not
            // notified.
            bar.position = clampToRange(bar, static_cast<LONG>(lParam));
            redrawIf(wParam, hwnd);
            return 0;
        case TBM_SETRANGEMIN:
            bar.rangeMin = static_cast<LONG>(lParam);
            // Moving the minimum pulls the position up to it but leaves rangeMax unchanged, even
            // when rangeMax is lower.
            if (bar.position < bar.rangeMin) bar.position = bar.rangeMin;
            redrawIf(wParam, hwnd);
            return 0;
        case TBM_SETRANGEMAX:
            bar.rangeMax = static_cast<LONG>(lParam);
            if (bar.position > bar.rangeMax) bar.position = bar.rangeMax;
            redrawIf(wParam, hwnd);
            return 0;
        case TBM_SETBUDDY:
            // A nonzero wParam sets the left buddy, zero the right.
            return reinterpret_cast<LRESULT>(setBuddy(hwnd, bar, wParam != FALSE, reinterpret_cast<HWND>(lParam)));
        case WM_LBUTTONDOWN:
            // The trackbar takes focus so the arrow and page keys reach it afterwards.
            SetFocus(hwnd);
            setDragging(hwnd, bar, true);
            followMouse(hwnd, bar, lParam);
            return 0;
        case WM_MOUSEMOVE:
            // Moves without the left button held are ignored. The press's capture keeps moves
            // coming while the pointer is outside the control.
            if (wParam & MK_LBUTTON) followMouse(hwnd, bar, lParam);
            return 0;
        case WM_LBUTTONUP:
            setDragging(hwnd, bar, false);
            // A release reports the final position first, then the end of tracking.
            notifyParent(hwnd, TB_THUMBPOSITION, bar.position);
            notifyParent(hwnd, TB_ENDTRACK, 0);
            return 0;
        case WM_KEYDOWN: keyDown(hwnd, bar, wParam); return 0;
        case WM_KEYUP: keyUp(hwnd, bar, wParam); return 0;
        // WM_DESTROY drops the state without passing the message to DefWindowProcA.
        case WM_DESTROY: trackbars.erase(hwnd); return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Spans in 64 bits: a range may cover every 32-bit value.
int thumbCentre(int width, const Trackbar& bar, LONG value) {
    const int channel = width - 2 * kChannelInset;
    const long long span = static_cast<long long>(bar.rangeMax) - bar.rangeMin;
    // A control no wider than both insets, or an empty or inverted range, puts the thumb at the
    // left inset.
    if (channel <= 0 || span <= 0) return kChannelInset;
    const double fraction = static_cast<double>(static_cast<long long>(value) - bar.rangeMin) / static_cast<double>(span);
    // Worked example: width 116 gives a 100-pixel channel, so value 25 of the range 0 to 100 gives
    // fraction 0.25 and a centre at 8 + 25 = 33. The 0.5 rounds to the nearest pixel.
    return kChannelInset + static_cast<int>(fraction * channel + 0.5);
}

LONG valueAt(int width, const Trackbar& bar, int x) {
    const int channel = width - 2 * kChannelInset;
    if (channel <= 0) return bar.rangeMin;
    // Points beyond the channel clamp to its ends. For example, width 116, range 0 to 100 and x 58
    // give (58 - 8) / 100 = 0.5, then value 50.
    const double fraction = std::clamp(static_cast<double>(x - kChannelInset) / channel, 0.0, 1.0);
    const double span = static_cast<double>(static_cast<long long>(bar.rangeMax) - bar.rangeMin);
    // The span is rounded to the nearest value, and the final clamp keeps the result in range.
    return clampToRange(bar, static_cast<LONG>(bar.rangeMin + static_cast<long long>(fraction * span + 0.5)));
}

WNDPROC trackbarProcedure() { return trackbarProc; }

const Trackbar* trackbarOf(HWND hwnd) {
    const auto found = trackbars.find(hwnd);
    // An entry whose window is no longer live gives null, like a handle that was never a trackbar.
    return found != trackbars.end() && liveWindow(hwnd) != nullptr ? &found->second : nullptr;
}

}  // namespace layer::win32
