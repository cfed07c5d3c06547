/*
 * Supplies the shared test helpers: a window class whose procedure appends every message to one
 * log, headless video startup, top-level window creation, and a message pump that does not block.
 */
#include "win32_test_support.h"

#include <layer/sdl_video.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace win32_test {
namespace {

// One log serves all recording windows; tests read and clear it through received().
std::vector<Received> log;

LRESULT CALLBACK recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::string createName;
    // The window name is copied at once because the CREATESTRUCT lives only during the call; an
    // lParam of 0 is skipped.
    if (message == WM_CREATE && lParam != 0) {
        const char* name = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszName;
        createName = name != nullptr ? name : "";
    }
    log.push_back({hwnd, message, wParam, lParam, GetWindowLongPtrA(hwnd, GWLP_USERDATA), createName});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

const char* const recordingClass = "RecordingWindow";

void startHeadlessVideo() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // ASSERT_TRUE in a void helper returns from the helper only.
    ASSERT_TRUE(layer::initVideo()) << SDL_GetError();
}

void registerRecordingClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = recordingClass;
    // The result is not checked, and createTopLevel calls this for every window.
    RegisterClassExA(&wc);
}

std::vector<Received>& received() { return log; }

std::vector<Received> receivedOf(UINT message) {
    std::vector<Received> result;
    for (const Received& r : log)
        if (r.message == message) result.push_back(r);
    return result;
}

HWND createTopLevel(DWORD style, int width, int height) {
    startHeadlessVideo();
    registerRecordingClass();
    return CreateWindowExA(WS_EX_APPWINDOW, recordingClass, "Recording", style, 0, 0, width, height, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
}

int pumpMessages() {
    int count = 0;
    MSG msg;
    // PM_REMOVE drains the queue and stops when it is empty rather than waiting.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

Uint32 sdlWindowIdOf(HWND hwnd) { return SDL_GetWindowID(layer::sdlWindowOf(hwnd)); }

}  // namespace win32_test
