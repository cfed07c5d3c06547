/*
 * Wraps a render-target texture and its depth-stencil surface. init creates the texture and takes
 * its level 0 surface; unless one is present, it also creates a D24S8 depth-stencil surface of the
 * same size. set and restore go in pairs. set saves the device's current target, and on index 0
 * its depth-stencil, with the references the Get calls add; it then swaps in this target and
 * pushes its viewport. restore puts the saved surfaces back, drops those references and pops the
 * viewport, and release gives back every reference the object holds.
 */
#include "gfx/rendertarget.h"

#include "core/logger.h"
#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"

namespace orvel {

RenderTarget::RenderTarget(int32_t width, int32_t height, D3DFORMAT format) : mFormat(format) {
    init(width, height, format, true);
}

RenderTarget::RenderTarget() : mFormat(D3DFMT_A8R8G8B8) {
    init(getDefaultWidth(), getDefaultHeight(), D3DFMT_A8R8G8B8, true);
}

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::init(int32_t width, int32_t height, D3DFORMAT format, bool createDepthStencil) {
    // A second init is reported and ignored; size and format stay as first set.
    if (mTexture || mRenderSurface) {
        ORVEL_DEBUG_ERROR("RenderTarget::init - RenderTarget already initialized.");
        return;
    }
    mFormat = format;
    this->width = width;
    this->height = height;

    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    SAFE_DX_CALL(device->CreateTexture ( width, height, 1, D3DUSAGE_RENDERTARGET, mFormat, D3DPOOL_DEFAULT, &mTexture, NULL ));
    // A failed creation leaves no texture to take the surface from; the report above names it.
    if (mTexture) {
        SAFE_DX_CALL(mTexture->GetSurfaceLevel( 0, &mRenderSurface ));
    }
    if (createDepthStencil && !mDepthStencil) {
        SAFE_DX_CALL(device->CreateDepthStencilSurface( width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &mDepthStencil, NULL ));
    }
}

void RenderTarget::set(uint32_t index) {
    if (!mRenderSurface) {
        ORVEL_DEBUG_ERROR("RenderTarget::set - RenderTarget not initialized");
        return;
    }
    // Reported but not refused: the target is set again and the saved surfaces are replaced.
    if (active) {
        ORVEL_DEBUG_ERROR("RenderTarget::set - RenderTarget already active.");
    }
    active = true;
    this->index = index;

    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    // A second set without restore saves again; the reference of the first is given back.
    releaseSaved();
    device->GetRenderTarget(index, &savedTarget);
    device->SetRenderTarget(index, mRenderSurface);
    // Only index 0 swaps the depth-stencil surface and the viewport; a target without a
    // depth-stencil surface of its own draws with the device's current one.
    if (index == 0 && mDepthStencil) {
        device->GetDepthStencilSurface(&savedDepthStencil);
        device->SetDepthStencilSurface(mDepthStencil);
    }
    if (index == 0) {
        activeWindow->pushViewport(getViewport());
    }
}

void RenderTarget::restore() {
    if (!active) {
        ORVEL_DEBUG_ERROR("RenderTarget::restore - RenderTarget not active.");
        return;
    }
    active = false;

    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    // Uses the index the last set stored.
    device->SetRenderTarget(index, savedTarget);
    if (index == 0 && mDepthStencil) {
        device->SetDepthStencilSurface(savedDepthStencil);
    }
    // The device holds what was put back; the references the Get calls added go.
    releaseSaved();
    if (index == 0) {
        activeWindow->popViewport();
    }
}

void RenderTarget::releaseSaved() {
    if (savedTarget) {
        savedTarget->Release();
        savedTarget = nullptr;
    }
    if (savedDepthStencil) {
        savedDepthStencil->Release();
        savedDepthStencil = nullptr;
    }
}

void RenderTarget::clear() {
    ResourceHandler::instance()->getDevice()->ColorFill(mRenderSurface, NULL, 0);
}

// The whole target: e.g. 512 by 256 gives X 0, Y 0, Width 512, Height 256 and depths 0 to 1.
D3DVIEWPORT9 RenderTarget::getViewport() {
    D3DVIEWPORT9 viewport;
    viewport.X = 0;
    viewport.Y = 0;
    viewport.Width = static_cast<DWORD>(width);
    viewport.Height = static_cast<DWORD>(height);
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    return viewport;
}

void RenderTarget::release() {
    // Gives back the saved references too, in case the target is destroyed while set.
    releaseSaved();
    // Level 0 counts on its texture: its reference goes before the texture's own.
    if (mRenderSurface) {
        mRenderSurface->Release();
        mRenderSurface = nullptr;
    }
    if (mTexture) {
        mTexture->Release();
        mTexture = nullptr;
    }
    if (mDepthStencil) {
        mDepthStencil->Release();
        mDepthStencil = nullptr;
    }
}

}  // namespace orvel
