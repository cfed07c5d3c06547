// Helpers of the tweak-window tests: the engine's tweak record, its controls' state, the key
// handling of the main loop and what a block writes.
#pragma once

#include "demo/d3dwindow.h"
#include "demo/ddata.h"
#include "demo/ddatahandler.h"
#include "demo/mainloop.h"
#include "demo/resourcehandler.h"

#include <captured_output.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tweaktest {

inline std::string textOf(HWND control) {
    char text[256] = {};
    SendMessageA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

inline int positionOf(HWND trackbar) {
    return static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
}

inline int clientHeightOf(HWND window) {
    RECT rect{};
    EXPECT_TRUE(GetClientRect(window, &rect));
    return rect.bottom - rect.top;
}

using enginetest::outputOf;

// The main loop's key handling on a window object of its own; F1 is the only key pressed.
class TweakTest : public testing::Test {
protected:
    void SetUp() override {
        handler = ResourceHandler::instance()->getDDataHandler();
        if (!window) window = new D3DWindow();
        loop.window = window;
    }

    // Closed with the close box, so that every test starts with the window closed.
    void TearDown() override {
        if (handler->isOpen()) SendMessageA(handler->getWindow(), WM_CLOSE, 0, 0);
    }

    void pressF1() {
        window->getImpl()->keys[VK_F1] = 1;
        handleLoopKeys(loop, 0);
    }
    bool f1Held() { return window->getImpl()->keys[VK_F1] != 0; }

    // Opens the window; the index of its first row.
    size_t openWindow() {
        const size_t first = handler->getRows().size();
        handler->open();
        return first;
    }

    // The row made for `variable` from row `first` on (fails when there is none).
    orvel::DDataRow rowOf(orvel::IDData* variable, size_t first) {
        for (size_t i = first; i < handler->getRows().size(); i++) {
            if (handler->getRows()[i].data == variable) return handler->getRows()[i];
        }
        ADD_FAILURE() << "no row for " << variable->getName();
        return orvel::DDataRow{nullptr, nullptr, nullptr};
    }

    // Rows made for `variable` from row `first` on.
    int rowCount(orvel::IDData* variable, size_t first) {
        int count = 0;
        for (size_t i = first; i < handler->getRows().size(); i++) count += handler->getRows()[i].data == variable;
        return count;
    }

    orvel::DDataHandler* handler = nullptr;
    MainLoop loop;
    static inline D3DWindow* window = nullptr;
};

}  // namespace tweaktest
