/*
 * Creates the single window and its Direct3D 9 device, and keeps the viewport stack. The D3DWindow
 * constructor creates the Direct3D object and sets activeWindow. create stores the options and
 * then runs createWindow and createDevice in that order, because the device needs the window
 * handle and the fullscreen flag. When either step fails, quitRequested ends up true, so the main
 * loop never runs. Popping the viewport stack restores the entry now on top, or the letterboxed
 * default once the stack is empty.
 */
#include "demo/d3dwindow.h"

#include "core/logger.h"
#include "demo/letterbox.h"
#include "demo/resourcehandler.h"

// Points to the most recently constructed window; set in the D3DWindow constructor and not cleared
// in this file.
D3DWindow* activeWindow = nullptr;

D3DWindowImpl::D3DWindowImpl() = default;

// close runs before the Direct3D object is released, and d3d is nulled after the Release.
D3DWindowImpl::~D3DWindowImpl() {
    close();
    if (d3d) {
        d3d->Release();
        d3d = nullptr;
    }
}

void D3DWindowImpl::createWindow() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = 0;
    // Reserves 4 extra bytes per window of this class; the class name is the title, so
    // CreateWindowExA below must use the same string.
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = options.title;
    RegisterClassExA(&windowClass);

    DWORD exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    DWORD style = WS_OVERLAPPEDWINDOW;
    fullscreenMode = false;
    // The display mode is switched to the requested size and depth first. Only if that succeeds
    // does the window become a borderless popup and fullscreenMode become true; otherwise a
    // warning is logged and the window stays windowed.
    if (options.fullscreen) {
        DEVMODEA mode{};
        mode.dmSize = sizeof(DEVMODEA);
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmBitsPerPel = static_cast<DWORD>(options.bpp);
        mode.dmPelsWidth = static_cast<DWORD>(options.width);
        mode.dmPelsHeight = static_cast<DWORD>(options.height);
        if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) {
            exStyle = WS_EX_APPWINDOW;
            style = WS_POPUP;
            fullscreenMode = true;
        } else {
            ORVEL_WARNING("Couldn't change display-settings, fallback to windowed.");
        }
    }

    HWND hwnd = CreateWindowExA(exStyle, options.title, options.title, style, 0, 0, options.width, options.height,
                                NULL, NULL, NULL, NULL);
    if (!hwnd) {
        ORVEL_ERROR("Creating window failed.");
        return;
    }
    ShowWindow(hwnd, SW_SHOW);
    ShowCursor(FALSE);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    // Stores this impl in the window's user data, so code that has only the handle can get back to
    // it.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    windowHwnd = hwnd;
    // Only a successfully created window clears the quit flag, which starts out true.
    quitRequested = false;
}

void D3DWindowImpl::createDevice() {
    if (!d3d) {
        ORVEL_ERROR("Direct3DCreate9 failed!");
        close();
        return;
    }

    D3DPRESENT_PARAMETERS dx_params{};
    dx_params.BackBufferWidth = static_cast<UINT>(options.width);
    dx_params.BackBufferHeight = static_cast<UINT>(options.height);
    // Windowed mode takes the desktop's format through UNKNOWN, while fullscreen names an explicit
    // format.
    dx_params.BackBufferFormat = fullscreenMode ? D3DFMT_A8R8G8B8 : D3DFMT_UNKNOWN;
    dx_params.BackBufferCount = 1;
    dx_params.MultiSampleType = D3DMULTISAMPLE_NONE;
    dx_params.MultiSampleQuality = 0;
    dx_params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    dx_params.hDeviceWindow = windowHwnd;
    dx_params.Windowed = fullscreenMode ? FALSE : TRUE;
    dx_params.EnableAutoDepthStencil = TRUE;
    dx_params.AutoDepthStencilFormat = D3DFMT_D24S8;
    dx_params.Flags = 0;
    dx_params.FullScreen_RefreshRateInHz = 0;
    dx_params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;

    // Hardware vertex processing is tried first; if it fails, the same parameters are retried with
    // software vertex processing.
    HRESULT result = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, windowHwnd,
                                       D3DCREATE_MULTITHREADED | D3DCREATE_HARDWARE_VERTEXPROCESSING, &dx_params,
                                       ResourceHandler::instance()->getDevicePointer());
    if (FAILED(result)) {
        SAFE_DX_CALL(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, windowHwnd, D3DCREATE_MULTITHREADED|D3DCREATE_SOFTWARE_VERTEXPROCESSING, &dx_params, ResourceHandler::instance()->getDevicePointer()));
    }
    // Without a device there is nothing to draw on: the main loop must not start.
    if (!ResourceHandler::instance()->getDevice()) {
        close();
    }
}

// Sets quitRequested, which the main loop checks before each pass; the destructor calls this
// again, so it runs at least once on shutdown.
void D3DWindowImpl::close() {
    CloseWindow(windowHwnd);
    quitRequested = true;
}

// Recomputed from the current options on every call and kept in defaultViewport so that a
// reference can be returned.
const D3DVIEWPORT9& D3DWindowImpl::getDefaultViewport() {
    defaultViewport = letterboxViewport(options);
    return defaultViewport;
}

// The Direct3D object is created before any options exist; createDevice logs an error and closes
// if it came back null.
D3DWindow::D3DWindow() : impl(new D3DWindowImpl()) {
    impl->d3d = Direct3DCreate9(D3D_SDK_VERSION);
    activeWindow = this;
}

D3DWindow::~D3DWindow() {
    delete impl;
}

D3DWindowImpl* D3DWindow::getImpl() {
    return impl;
}

// createWindow and createDevice both read this copy of the options, not the caller's structure.
void D3DWindow::create(const InitOptions& options) {
    impl->options = options;
    impl->createWindow();
    impl->createDevice();
}

const D3DVIEWPORT9& D3DWindow::getDefaultViewport() {
    return impl->getDefaultViewport();
}

bool D3DWindow::isQuitRequested() {
    return impl->quitRequested;
}

void D3DWindow::close() {
    impl->close();
}

// The viewport takes effect on the device at once and is kept so that popViewport can go back to
// the one beneath it.
void D3DWindow::pushViewport(const D3DVIEWPORT9& viewport) {
    impl->viewportStack.push_back(viewport);
    ResourceHandler::get()->getDevice()->SetViewport(&viewport);
}

// Popping an empty stack is allowed. Example: push A, push B, pop sets A; the next pop sets the
// letterboxed default.
void D3DWindow::popViewport() {
    if (!impl->viewportStack.empty()) {
        impl->viewportStack.pop_back();
    }
    IDirect3DDevice9* device = ResourceHandler::get()->getDevice();
    if (impl->viewportStack.empty()) {
        device->SetViewport(&getDefaultViewport());
    } else {
        device->SetViewport(&impl->viewportStack.back());
    }
}
