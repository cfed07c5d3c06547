// The tweak window: one trackbar and one label per registered runtime variable, opened by F1.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orvel {

class IDData;

struct DDataRow {
    HWND trackbar;
    HWND label;
    IDData* data;
};

// Held by the resource handler; points to the variables without owning them.
class DDataHandler {
public:
    // Appends the variable unless it is already listed.
    void registerData(IDData* v);

    // True from open until the window is closed with its close box.
    bool isOpen() const { return windowOpen; }
    // Builds the window with a row per variable registered so far.
    void open();

    // The oldest row of that trackbar, or null.
    DDataRow* findRow(HWND trackbar);
    // Puts every trackbar back to its variable's value.
    void refresh();
    void refreshAll();

    // The first registered variable of that name; 666 when none has it or it is of the other type.
    float getFloat(std::string name);
    int getInt(std::string name);

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The last window opened (null before the first open) and every row made so far.
    HWND getWindow() const { return window; }
    const std::vector<DDataRow>& getRows() const { return rows; }

private:
    IDData* findData(const std::string& name);
    void scrolled(HWND trackbar);

    bool windowOpen = false;
    std::vector<IDData*> variables;
    // Rows of closed windows stay, with their dead handles.
    std::vector<DDataRow> rows;
    HWND window = nullptr;
};

}  // namespace orvel
