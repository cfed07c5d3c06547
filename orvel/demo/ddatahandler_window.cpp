// The tweak window itself: building it with its rows, and its window procedure.
#include "demo/ddatahandler.h"

#include "core/logger.h"
#include "demo/ddata.h"
#include "demo/resourcehandler.h"

#include <cstdint>
#include <cstdio>

namespace orvel {

namespace {

// Vertical step between rows: trackbar i sits at y = 32 * i.
constexpr int rowHeight = 32;
// Size of the label buffer; snprintf cuts longer text short.
constexpr int labelTextSize = 100;

// Child-control ids travel in the HMENU argument of CreateWindowExA.
HMENU controlId(int id) {
    return reinterpret_cast<HMENU>(static_cast<intptr_t>(id));
}

// The range is set before the position, so the control clamps the position to the new range.
void setRange(HWND trackbar, int min, int max, int position) {
    SendMessageA(trackbar, TBM_SETRANGEMIN, TRUE, min);
    SendMessageA(trackbar, TBM_SETRANGEMAX, TRUE, max);
    SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
}

}  // namespace

// Each call builds a new window and new rows; rows from earlier opens stay in rows.
void DDataHandler::open() {
    windowOpen = true;

    // Registering again after a close fails harmlessly.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(WNDCLASSEXA);
    wc.lpfnWndProc = windowProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = "DDataHandler";
    RegisterClassExA(&wc);

    // Height is 40 pixels per variable registered so far.
    const int height = 40 * static_cast<int>(variables.size());
    window = CreateWindowExA(0, "DDataHandler", "Dravik",
                             WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 700, 400, 500,
                             height, NULL, NULL, NULL, NULL);

    const HINSTANCE instance = GetModuleHandleA(NULL);
    for (size_t i = 0; i < variables.size(); i++) {
        IDData* v = variables[i];
        const int index = static_cast<int>(i);
        // Row i uses id 1000 + 4i for its trackbar and 1001 + 4i for its label; row 2 gets 1008
        // and 1009.
        HWND trackbar = CreateWindowExA(0, "msctls_trackbar32", v->getValueText().c_str(),
                                        WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, 4, rowHeight * index, 340, 30, window,
                                        controlId(1000 + 4 * index), instance, NULL);
        HWND label = CreateWindowExA(0, "static", "0", WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 100, 30, window,
                                     controlId(1001 + 4 * index), instance, NULL);
        rows.push_back(DDataRow{trackbar, label, v});

        bool ranged = true;
        // Ints map one to one onto positions. Floats use hundredths, so min 0.5, max 2.0 and value
        // 1.25 give the range 50 to 200 and position 125.
        if (auto* intData = dynamic_cast<DData<int>*>(v)) {
            const int value = intData->get();
            setRange(trackbar, intData->min, intData->max, value);
        } else if (auto* floatData = dynamic_cast<DData<float>*>(v)) {
            const float value = floatData->get();
            setRange(trackbar, static_cast<int>(floatData->min * 100), static_cast<int>(floatData->max * 100),
                     static_cast<int>(value * 100));
        } else {
            ORVEL_LOG(" *** unknown data format in runtime variable %s", v->getName().c_str());
            ranged = false;
        }
        // The scroll handling writes the clamped position back and fills the label.
        if (ranged) SendMessageA(window, WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(trackbar));
        // The label becomes the trackbar's buddy; FALSE places it on the right of a horizontal
        // trackbar.
        SendMessageA(trackbar, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(label));
    }
    InvalidateRect(window, NULL, TRUE);
}

// Reads the trackbar into its variable and shows "name value" on the label. A control that
// is no row's trackbar is left alone.
void DDataHandler::scrolled(HWND trackbar) {
    // Read before the row lookup, this is the position the control has already clamped to its
    // range.
    const int position = static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
    // With rows kept from closed windows, the first row holding this handle is used.
    DDataRow* row = findRow(trackbar);
    if (!row) return;
    if (auto* intData = dynamic_cast<DData<int>*>(row->data)) {
        intData->set(position);
    } else if (auto* floatData = dynamic_cast<DData<float>*>(row->data)) {
        // Converts hundredths back to a float: position 125 gives 1.25.
        floatData->set(static_cast<float>(position / 100.0));
    }
    char text[labelTextSize];
    // The label shows the name, a space and the value text, such as the name followed by 1.25.
    std::snprintf(text, sizeof(text), "%s %s", row->data->getName().c_str(), row->data->getValueText().c_str());
    SendMessageA(row->label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The main window hides the cursor; every message here raises its display count again.
LRESULT CALLBACK DDataHandler::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ShowCursor(TRUE);
    switch (message) {
        // For a trackbar's scroll message, lParam carries the trackbar's handle; returning 0 skips
        // default handling.
        case WM_HSCROLL:
            ResourceHandler::instance()->getDDataHandler()->scrolled(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_KEYDOWN:
            // CloseWindow minimises the window; only WM_CLOSE clears windowOpen.
            if (wParam == VK_ESCAPE) CloseWindow(hwnd);
            break;
        case WM_CLOSE:
            // Clearing the flag lets F1 open a fresh window; DefWindowProcA then destroys this
            // one.
            ResourceHandler::instance()->getDDataHandler()->windowOpen = false;
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace orvel
