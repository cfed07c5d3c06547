// A texture that can be drawn into, with a depth-stencil surface of its own.
#pragma once

#include "gfx/id3dsurface.h"

#include <d3d9.h>

#include <cstdint>

namespace orvel {

class RenderTarget final : public ID3dSurface {
public:
    RenderTarget(int32_t width, int32_t height, D3DFORMAT format);
    // The size of the window's default viewport, format A8R8G8B8.
    RenderTarget();
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void init(int32_t width, int32_t height, D3DFORMAT format, bool createDepthStencil);
    // Makes this the device's render target at `index`; index 0 also switches the depth-stencil
    // surface and pushes this target's viewport.
    void set(uint32_t index);
    // Puts back what the last set replaced.
    void restore();
    // Fills level 0 with transparent black.
    void clear();
    // Draws with the other target's depth-stencil surface from now on, holding a reference to
    // it; the surface this target had is released.
    void useDepthStencilOf(RenderTarget* other) {
        if (other->mDepthStencil) other->mDepthStencil->AddRef();
        if (mDepthStencil) mDepthStencil->Release();
        mDepthStencil = other->mDepthStencil;
    }

    D3DVIEWPORT9 getViewport();
    int32_t getWidth() { return width; }
    int32_t getHeight() { return height; }
    D3DFORMAT getFormat() { return mFormat; }
    IDirect3DTexture9* getD3DInstance() override { return mTexture; }

private:
    void release();
    // Gives back the references to the surfaces the last set saved.
    void releaseSaved();

    int32_t width = 0;
    int32_t height = 0;
    bool active = false;
    D3DFORMAT mFormat;
    IDirect3DSurface9* mDepthStencil = nullptr;
    IDirect3DSurface9* mRenderSurface = nullptr;
    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepthStencil = nullptr;
    uint32_t index = 0;
    IDirect3DTexture9* mTexture = nullptr;
};

}  // namespace orvel
