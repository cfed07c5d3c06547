// The layer's window objects and window classes, looked up by handle, SDL window id and class name.
#pragma once

#include <windows.h>

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

namespace layer::win32 {

class Canvas;
struct Window;

// How the layer draws a control, in the control's own area of its parent's canvas.
using PaintProc = void (*)(const Window& control, Canvas& canvas);

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    PaintProc paint = nullptr;
    ATOM atom = 0;
};

struct Window {
    HWND handle = nullptr;
    std::string className;
    WNDPROC proc = nullptr;
    // From the class: the brush a painted window is filled with, and how a control is drawn.
    HBRUSH background = nullptr;
    PaintProc paint = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    HMENU id = nullptr;
    // Children: position in the parent's client area. Top-level: position of the outer frame.
    int x = 0;
    int y = 0;
    // Client-area size.
    int width = 0;
    int height = 0;
    LONG_PTR userData = 0;
    SDL_Window* sdl = nullptr;
    bool visible = false;
    bool minimized = false;
    bool destroying = false;
    bool destroyed = false;
    // A top-level window the layer paints: something in it changed since it was last painted.
    bool needsPaint = false;
    std::thread::id owner;
    std::vector<HWND> children;
};

// Classes: names compare without regard to case, as in Win32. Zero when the name is taken.
ATOM addClass(const WindowClass& windowClass);
const WindowClass* findClass(const char* name);

// Windows are never freed: a destroyed window keeps its record (and SDL window) until exit.
Window* addWindow(Window window);
// The window record, destroyed or not; null for unknown handles.
Window* findWindow(HWND hwnd);
// The window record if the window exists (not destroyed).
Window* liveWindow(HWND hwnd);
Window* windowFromSdlId(Uint32 windowId);
// The oldest top-level window that still exists: the one a quit request closes.
Window* mainWindow();
// Top-level windows that still exist, oldest first.
std::vector<Window*> liveTopLevelWindows();

}  // namespace layer::win32
