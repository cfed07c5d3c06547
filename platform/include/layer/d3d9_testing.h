// Test services of the device layer: pixel read-back and a look at device state that the
// Direct3D interface does not offer.
//
// The call trace (layer/trace.h) records every device, resource and factory method except
// AddRef and Release, one line per call: "Method(arg, arg, ...)". Constants appear by their
// Direct3D names ("SetRenderState(D3DRS_ZWRITEENABLE, 0)", flag sets joined with '|' as in
// "Clear(0, NULL, D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER, 0x80000000, 1, 0)", FVF codes as
// "SetFVF(D3DFVF_XYZ|D3DFVF_TEX1)"); state values, indices and sizes in decimal; colours as
// 0xAARRGGBB; floats with %g; pointers (matrices, out-parameters, objects) as ptr or NULL.
// A call answered by an injected fault is not traced.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace layer {

// The back buffer as 0xAARRGGBB values, row 0 = top. Empty on failure.
std::vector<uint32_t> readBackBuffer(IDirect3DDevice9* device, UINT* width, UINT* height);
// A surface of a four-byte colour format (A8R8G8B8, X8R8G8B8: alpha reads 0xFF) the same way.
std::vector<uint32_t> readSurface(IDirect3DSurface9* surface, UINT* width, UINT* height);

// Between BeginScene and EndScene.
bool inScene(IDirect3DDevice9* device);
// The vertex buffer bound to a stream (no reference added), or null.
IDirect3DVertexBuffer9* streamSource(IDirect3DDevice9* device, UINT stream);

}  // namespace layer
