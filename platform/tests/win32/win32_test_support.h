// Windows whose procedure records every message, SDL started without a display, and a pump.
#pragma once

#include <windows.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace win32_test {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LONG_PTR userData;  // the window's user data when the message arrived
    std::string createName;  // WM_CREATE: the CREATESTRUCT's window name, copied
                             // while the structure lives (it is on CreateWindowExA's stack)
};

// Unsets DISPLAY and WAYLAND_DISPLAY, so the layer picks its headless drivers, and starts video.
void startHeadlessVideo();

// Class "RecordingWindow": every message is recorded, then handled by DefWindowProcA.
extern const char* const recordingClass;
void registerRecordingClass();
std::vector<Received>& received();
std::vector<Received> receivedOf(UINT message);

HWND createTopLevel(DWORD style = WS_OVERLAPPEDWINDOW, int width = 640, int height = 480);

// Drains the queue the way the engine's main loop does; returns the number dispatched.
int pumpMessages();

Uint32 sdlWindowIdOf(HWND hwnd);

}  // namespace win32_test
