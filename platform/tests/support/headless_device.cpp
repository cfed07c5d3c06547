/*
 * Makes and frees the tests' windowed device. resetLayer turns the trace off and clears it and any
 * armed faults. The first createHeadlessDevice makes Direct3D and passes it to the second, which
 * fills in the present parameters and calls CreateDevice. releaseHeadlessDevice releases the
 * device before Direct3D and nulls both.
 */
#include "headless_device.h"

#include <layer/trace.h>

#include <cstdlib>

namespace layertest {

void resetLayer() {
    layer::setTraceEnabled(false);
    layer::clearTrace();
    layer::clearFaults();
}

HRESULT createHeadlessDevice(UINT width, UINT height, IDirect3D9** d3d, IDirect3DDevice9** device, DWORD behaviour) {
    *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (*d3d == nullptr) return D3DERR_NOTAVAILABLE;
    return createHeadlessDevice(*d3d, width, height, device, behaviour);
}

HRESULT createHeadlessDevice(IDirect3D9* d3d, UINT width, UINT height, IDirect3DDevice9** device, DWORD behaviour) {
    // The variable is set before CreateDevice and overwrites any value already there.
    setenv("ORVEL_NO_VSYNC", "1", 1);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    // In windowed mode, D3DFMT_UNKNOWN takes the desktop's format.
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, behaviour, &pp, device);
}

void releaseHeadlessDevice(IDirect3D9** d3d, IDirect3DDevice9** device) {
    // The null checks allow releasing after a failed or partial create, and emptying both pointers
    // makes a second call do nothing.
    if (*device != nullptr) (*device)->Release();
    *device = nullptr;
    if (*d3d != nullptr) (*d3d)->Release();
    *d3d = nullptr;
}

}  // namespace layertest
