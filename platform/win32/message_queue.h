// Posted messages, one queue per thread, as in Win32.
#pragma once

#include <windows.h>

#include <thread>

namespace layer::win32 {

void postToThread(std::thread::id thread, const MSG& msg);
// Takes (or, without `remove`, copies) the calling thread's oldest message that matches:
// `hwnd` null matches every message; a zero range matches every message number.
bool takeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);
// True when the thread's queue holds `message` for `hwnd`.
bool isQueued(std::thread::id thread, HWND hwnd, UINT message);

// Drops every queued message for a window that is going away, as Win32 does.
void dropMessagesFor(HWND hwnd);

}  // namespace layer::win32
