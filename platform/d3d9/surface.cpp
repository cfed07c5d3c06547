/*
 * Implements the Direct3D surface either as a view of one texture level or as the owner of its own
 * image. A level surface sends reference counting and binding to its container texture, so it
 * lives exactly as long as the texture. An owning surface uses DeviceChild's own count. Locks go
 * through lockImage, which checks the rectangle and points into the image's packed lock copy. The
 * GL context is made current before a lock or unlock that may touch GL.
 */
#include "surface.h"

#include <services/call_text.h>
#include "device.h"
#include "texture.h"

#include <new>

namespace d3d9gl {

Surface::Surface(Device& device, Texture& container, Image& image, DWORD usage, D3DPOOL pool)
    : DeviceChild(device, 0), container_(&container), image_(&image), usage_(usage), pool_(pool) {}

Surface::Surface(Device& device, std::unique_ptr<Image> image, DWORD usage, D3DPOOL pool, ULONG initialRefs)
    : DeviceChild(device, initialRefs), ownImage_(std::move(image)), image_(ownImage_.get()), usage_(usage),
      pool_(pool) {}

ULONG Surface::AddRef() { return container_ != nullptr ? container_->AddRef() : DeviceChild::AddRef(); }

ULONG Surface::Release() { return container_ != nullptr ? container_->Release() : DeviceChild::Release(); }

void Surface::bind() {
    if (container_ != nullptr)
        container_->bind();
    else
        DeviceChild::bind();
}

void Surface::unbind() {
    if (container_ != nullptr)
        container_->unbind();
    else
        DeviceChild::unbind();
}

D3DRESOURCETYPE Surface::GetType() {
    LAYER_TRACE("GetType", "%s", "");
    return D3DRTYPE_SURFACE;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    LAYER_ENTRY("GetDesc", "%s", layer::pointerText(desc));
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    describe(desc);
    return D3D_OK;
}

void Surface::describe(D3DSURFACE_DESC* desc) const {
    desc->Format = image_->format().format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = image_->width();
    desc->Height = image_->height();
}

// Through the function-try-block, a bad_alloc from allocating the lock copy becomes E_OUTOFMEMORY.
HRESULT Surface::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) try {
    LAYER_ENTRY("LockRect", "%s, %s, %s", layer::pointerText(lockedRect), layer::pointerText(rect), layer::lockFlags(flags).c_str());
    device().makeCurrent();
    return lockImage(*image_, lockedRect, rect, flags);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT Surface::UnlockRect() {
    LAYER_ENTRY("UnlockRect", "%s", "");
    // Unlocking an unlocked surface fails here, whereas Image::unlock alone would silently return.
    if (!image_->locked()) return D3DERR_INVALIDCALL;
    device().makeCurrent();
    image_->unlock();
    return D3D_OK;
}

HRESULT lockImage(Image& image, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (lockedRect == nullptr) return D3DERR_INVALIDCALL;
    // Outputs are cleared first, so every later failure leaves null bits and a pitch of 0.
    lockedRect->pBits = nullptr;
    lockedRect->Pitch = 0;
    // The rectangle must be non-empty and inside the image, with right and bottom exclusive; a
    // width of 64 allows right up to 64.
    if (rect != nullptr && (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
                            rect->top >= rect->bottom || UINT(rect->right) > image.width() ||
                            UINT(rect->bottom) > image.height()))
        return D3DERR_INVALIDCALL;
    uint8_t* bits = image.lock(flags);
    if (bits == nullptr) return D3DERR_INVALIDCALL;
    // The offset points to the rectangle's top-left pixel while the pitch stays the full row. For
    // a 4-byte format 64 wide (pitch 256), top 2 and left 3 give 2×256 + 3×4 = 524 bytes.
    if (rect != nullptr) bits += size_t(rect->top) * image.pitch() + size_t(rect->left) * image.format().bytesPerPixel;
    lockedRect->pBits = bits;
    lockedRect->Pitch = INT(image.pitch());
    return D3D_OK;
}

}  // namespace d3d9gl
