// A device on the layer's headless window, for the tests and benchmarks of the layer and the engine.
#pragma once

#include <d3d9.h>

namespace layertest {

constexpr DWORD kHeadlessBehaviour = D3DCREATE_MULTITHREADED | D3DCREATE_HARDWARE_VERTEXPROCESSING;

// The layer as a test starts from and leaves it: the call trace off and empty, no fault armed.
void resetLayer();

// Direct3D in *d3d and a windowed device in *device (which may be the resource handler's slot):
// a width × height back buffer in the desktop format with a D24S8 depth-stencil, presenting
// without pacing (there is no display to wait for). Returns CreateDevice's result, or
// D3DERR_NOTAVAILABLE when there is no Direct3D.
HRESULT createHeadlessDevice(UINT width, UINT height, IDirect3D9** d3d, IDirect3DDevice9** device,
                             DWORD behaviour = kHeadlessBehaviour);
// The same device made from a Direct3D the caller already has.
HRESULT createHeadlessDevice(IDirect3D9* d3d, UINT width, UINT height, IDirect3DDevice9** device,
                             DWORD behaviour = kHeadlessBehaviour);

// Releases the device and Direct3D (either may be null) and empties both pointers.
void releaseHeadlessDevice(IDirect3D9** d3d, IDirect3DDevice9** device);

}  // namespace layertest
