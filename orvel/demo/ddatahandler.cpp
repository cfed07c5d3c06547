/*
 * Keeps the list of registered runtime variables and makes the tweak window's rows follow it.
 * Registration skips a pointer that is already listed. refresh pushes each live row's value into
 * its trackbar, then sends the window a scroll message so the scroll handling writes the position
 * back and relabels the row. Name lookups return the first match, or 666 when there is none.
 */
#include "demo/ddatahandler.h"

#include "core/logger.h"
#include "demo/ddata.h"

#include <algorithm>

namespace orvel {

// A linear scan on every call, and every get calls this.
void DDataHandler::registerData(IDData* v) {
    if (std::find(variables.begin(), variables.end(), v) == variables.end()) variables.push_back(v);
}

DDataRow* DDataHandler::findRow(HWND trackbar) {
    for (DDataRow& row : rows) {
        if (row.trackbar == trackbar) return &row;
    }
    return nullptr;
}

// Rows of a closed window are passed over: their scroll message would read the dead
// trackbar's position and overwrite the variable.
void DDataHandler::refresh() {
    for (const DDataRow& row : rows) {
        if (!IsWindow(row.trackbar)) continue;
        // Floats are shown in hundredths, so 0.37 becomes position 37; a variable of neither type
        // keeps 666.
        int position = 666;
        if (auto* floatData = dynamic_cast<DData<float>*>(row.data)) {
            position = static_cast<int>(floatData->get() * 100);
        } else if (auto* intData = dynamic_cast<DData<int>*>(row.data)) {
            position = intData->get();
        } else {
            ORVEL_LOG("paska data %s", row.data->getName().c_str());
        }
        SendMessageA(row.trackbar, TBM_SETPOS, TRUE, position);
        SendMessageA(window, WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(row.trackbar));
    }
    InvalidateRect(window, NULL, TRUE);
}

void DDataHandler::refreshAll() {
    for (IDData* v : variables) v->update();
    refresh();
}

IDData* DDataHandler::findData(const std::string& name) {
    for (IDData* v : variables) {
        if (v->getName() == name) return v;
    }
    return nullptr;
}

// The dynamic_cast yields null for a variable of the other type, which also gives 666.
float DDataHandler::getFloat(std::string name) {
    auto* v = dynamic_cast<DData<float>*>(findData(name));
    return v ? v->get() : 666.0f;
}

int DDataHandler::getInt(std::string name) {
    auto* v = dynamic_cast<DData<int>*>(findData(name));
    return v ? v->get() : 666;
}

}  // namespace orvel
