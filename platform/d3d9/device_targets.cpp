// Render targets, depth-stencil, back buffer, fills and read-back.
#include <services/call_text.h>
#include "device.h"
#include "surface.h"

#include <new>
#include <vector>

namespace d3d9gl {

HRESULT Device::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface9** backBufferSurface) {
    LAYER_ENTRY("GetBackBuffer", "%u, %u, %d, %s", swapChain, backBuffer, int(type), layer::pointerText(backBufferSurface));
    if (backBufferSurface == nullptr) return D3DERR_INVALIDCALL;
    *backBufferSurface = nullptr;
    // Only swap chain 0, back buffer 0 and mono are supported; the caller gets its own reference.
    if (swapChain != 0 || backBuffer != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
    *backBufferSurface = backBuffer_;
    backBuffer_->AddRef();
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) {
    LAYER_ENTRY("GetRenderTarget", "%u, %s", index, layer::pointerText(renderTarget));
    if (renderTarget == nullptr) return D3DERR_INVALIDCALL;
    *renderTarget = nullptr;
    if (index >= kRenderTargetCount) return D3DERR_INVALIDCALL;
    // An empty slot reports NOTFOUND with a null output.
    if (renderTargets_[index] == nullptr) return D3DERR_NOTFOUND;
    *renderTarget = renderTargets_[index];
    (*renderTarget)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) {
    LAYER_ENTRY("SetRenderTarget", "%u, %s", index, layer::pointerText(renderTarget));
    // Slot 0 may never be emptied, since SetViewport and Clear read from target 0. Other slots
    // accept null to detach.
    if (index >= kRenderTargetCount || (index == 0 && renderTarget == nullptr)) return D3DERR_INVALIDCALL;
    Surface* surface = static_cast<Surface*>(renderTarget);
    // Only surfaces with render-target usage that are not depth-stencil may be attached as color
    // targets.
    if (surface != nullptr && ((surface->usage() & D3DUSAGE_RENDERTARGET) == 0 || surface->isDepthStencil()))
        return D3DERR_INVALIDCALL;
    makeCurrent();
    rebind(renderTargets_[index], surface);
    record_.markDirty(kDirtyTargets);
    // A new target 0 resets the viewport to its full size, so a viewport larger than the new
    // target cannot survive.
    if (index == 0) setFullViewport();
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** zStencilSurface) {
    LAYER_ENTRY("GetDepthStencilSurface", "%s", layer::pointerText(zStencilSurface));
    if (zStencilSurface == nullptr) return D3DERR_INVALIDCALL;
    *zStencilSurface = depthStencil_;
    // The output is written before the check, so an empty slot returns null along with NOTFOUND.
    if (depthStencil_ == nullptr) return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* newZStencil) {
    LAYER_ENTRY("SetDepthStencilSurface", "%s", layer::pointerText(newZStencil));
    Surface* surface = static_cast<Surface*>(newZStencil);
    // Null detaches the depth-stencil, after which Clear rejects depth and stencil flags.
    if (surface != nullptr && !surface->isDepthStencil()) return D3DERR_INVALIDCALL;
    makeCurrent();
    rebind(depthStencil_, surface);
    record_.markDirty(kDirtyTargets);
    return D3D_OK;
}

HRESULT Device::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
    LAYER_ENTRY("ColorFill", "%s, %s, 0x%08X", layer::pointerText(surface), layer::pointerText(rect), color);
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    Image& image = static_cast<Surface*>(surface)->image();
    // Only GL-backed color surfaces can be filled.
    if (image.inSystemMemory() || image.format().depthStencil) return D3DERR_INVALIDCALL;
    LONG x = 0, y = 0, w = LONG(image.width()), h = LONG(image.height());
    if (rect != nullptr) {
        // The rectangle must lie inside the surface and have positive size: (10,20)-(50,60) fills
        // 40x40 at 10,20, while left==right is rejected.
        if (rect->left < 0 || rect->top < 0 || rect->right > w || rect->bottom > h || rect->left >= rect->right ||
            rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        x = rect->left, y = rect->top, w = rect->right - rect->left, h = rect->bottom - rect->top;
    }
    makeCurrent();
    // A texture clear: no viewport, scissor, mask or blend applies.
    const std::array<float, 4> value = clearValue(image.format(), color);
    glClearTexSubImage(image.texture(), image.level(), x, y, 0, w, h, 1, GL_RGBA, GL_FLOAT, value.data());
    image.gpuWritten();
    return D3D_OK;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface) try {
    LAYER_ENTRY("GetRenderTargetData", "%s, %s", layer::pointerText(renderTarget), layer::pointerText(destSurface));
    if (renderTarget == nullptr || destSurface == nullptr || renderTarget == destSurface) return D3DERR_INVALIDCALL;
    Image& source = static_cast<Surface*>(renderTarget)->image();
    Image& dest = static_cast<Surface*>(destSurface)->image();
    // Formats are compared by FormatInfo identity, and sizes must match exactly. A locked
    // destination is refused before any copy.
    if (source.inSystemMemory() || source.format().depthStencil || &source.format() != &dest.format() ||
        source.width() != dest.width() || source.height() != dest.height() || dest.locked())
        return D3DERR_INVALIDCALL;
    makeCurrent();
    // The copy goes through a CPU buffer of the source's byte size: read from the GPU, then
    // written into the destination.
    std::vector<uint8_t> pixels(source.byteSize());
    source.read(pixels.data());
    dest.write(pixels.data());
    return D3D_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

}  // namespace d3d9gl
