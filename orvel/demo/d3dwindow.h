// The one window: start-up options, key table and mouse state, the Direct3D device's creation,
// the letterboxed default viewport and the viewport stack.
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <deque>

// WinMain fills these with defaults and the client then overwrites them; aspectRatio drives the
// letterbox, and a negative or NaN value gives the whole back buffer.
struct InitOptions {
    int32_t width;
    int32_t height;
    int32_t bpp;
    bool fullscreen;
    const char* title;
    float aspectRatio;
};

// State shared by D3DWindow and the window handling; the public fields are read and written
// directly, for example by the loop's key handling.
struct D3DWindowImpl {
    D3DWindowImpl();
    ~D3DWindowImpl();

    void createWindow();
    void createDevice();
    void close();
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    const D3DVIEWPORT9& getDefaultViewport();

    IDirect3D9* d3d = nullptr;
    HWND windowHwnd = nullptr;
    InitOptions options{};
    std::deque<D3DVIEWPORT9> viewportStack;
    // True until createWindow succeeds and true again after close; the main loop runs only while
    // it is false.
    bool quitRequested = true;
    // One byte per virtual-key code; the loop's key handling reads it and clears some entries so
    // an action runs once.
    uint8_t keys[256] = {};
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float previousMouseX = 0.0f;
    float previousMouseY = 0.0f;
    float mouseDeltaX = 0.0f;
    float mouseDeltaY = 0.0f;
    uint8_t leftButton = 0;
    uint8_t rightButton = 0;
    uint8_t middleButton = 0;
    int32_t wheel = 0;

private:
    // True only after the display-mode change succeeded; createDevice reads it to choose the
    // back-buffer format and the Windowed flag.
    bool fullscreenMode = false;
    // Cache behind the reference that getDefaultViewport returns.
    D3DVIEWPORT9 defaultViewport{};
};

class D3DWindow {
public:
    D3DWindow();
    ~D3DWindow();
    D3DWindow(const D3DWindow&) = delete;
    D3DWindow& operator=(const D3DWindow&) = delete;

    D3DWindowImpl* getImpl();
    void create(const InitOptions& options);
    // Recomputed from the stored options on every call.
    const D3DVIEWPORT9& getDefaultViewport();
    bool isQuitRequested();
    void close();
    void pushViewport(const D3DVIEWPORT9& viewport);
    void popViewport();

private:
    D3DWindowImpl* impl;
};

extern D3DWindow* activeWindow;

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
