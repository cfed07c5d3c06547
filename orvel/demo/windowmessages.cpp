/*
 * windowProc swallows screen-saver and monitor-power requests and passes each other message first
 * to the D3DWindowImpl stored in the window's user data, then to DefWindowProcA. handleMessage
 * keeps the key table and mouse state that the main loop reads, and closes on Escape or a close
 * request.
 */
#include "core/logger.h"
#include "demo/d3dwindow.h"

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Keeps the screen saver and monitor power-saving off while the window exists.
    if (message == WM_SYSCOMMAND && (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER)) {
        return 0;
    }
    // The pointer stays null until the window's user data is set, so earlier messages go only to
    // DefWindowProcA.
    auto* state = reinterpret_cast<D3DWindowImpl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (state) {
        state->handleMessage(message, wParam, lParam);
    }
    // Its return value is ignored, so every message, even a handled WM_CLOSE, also goes to
    // DefWindowProcA.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT D3DWindowImpl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        keys[wParam & 0xFF] = 1;
    } else if (message == WM_KEYUP) {
        keys[wParam & 0xFF] = 0;
    }

    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        ORVEL_LOG("Pressed escape, requesting quit.");
        close();
        return 0;
    }
    if (message == WM_QUIT || message == WM_CLOSE) {
        ORVEL_LOG("Quit message received, requesting quit.");
        close();
        return 0;
    }

    if (message == WM_MOUSELEAVE) {
        leftButton = 0;
        rightButton = 0;
        middleButton = 0;
        mouseDeltaX = 0.0f;
        mouseDeltaY = 0.0f;
    }
    if (message == WM_MOUSEMOVE) {
        previousMouseX = mouseX;
        previousMouseY = mouseY;
        // Client coordinates are scaled by the configured size: x 640 in a window 1280 wide gives
        // 0.5.
        mouseX = static_cast<float>(LOWORD(lParam)) / static_cast<float>(options.width);
        mouseY = static_cast<float>(HIWORD(lParam)) / static_cast<float>(options.height);
        // The delta is based on the left button from the previous move, because leftButton is
        // updated only below.
        if (leftButton == 1) {
            mouseDeltaX = mouseX - previousMouseX;
            mouseDeltaY = mouseY - previousMouseY;
        } else {
            mouseDeltaX = 0.0f;
            mouseDeltaY = 0.0f;
        }
        leftButton = (wParam & MK_LBUTTON) ? 1 : 0;
        rightButton = (wParam & MK_RBUTTON) ? 1 : 0;
        middleButton = (wParam & MK_MBUTTON) ? 1 : 0;
    }
    if (message == WM_MOUSEWHEEL) {
        wheel = GET_WHEEL_DELTA_WPARAM(wParam);
    }
    return 0;
}
