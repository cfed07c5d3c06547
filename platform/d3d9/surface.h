// IDirect3DSurface9: a texture level (reference counts shared with the texture) or a
// surface of its own (back buffer, depth-stencil, system-memory plain surface).
#pragma once

#include "device_child.h"
#include "image.h"

#include <memory>

namespace d3d9gl {

class Texture;

class Surface final : public DeviceChild<IDirect3DSurface9> {
public:
    // A level of `container`: AddRef, Release and bindings go to the texture.
    Surface(Device& device, Texture& container, Image& image, DWORD usage, D3DPOOL pool);
    // A surface that owns its image.
    Surface(Device& device, std::unique_ptr<Image> image, DWORD usage, D3DPOOL pool, ULONG initialRefs);

    ULONG AddRef() override;
    ULONG Release() override;
    void bind() override;
    void unbind() override;

    D3DRESOURCETYPE GetType() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    // What GetDesc answers, without the entry-point bookkeeping.
    void describe(D3DSURFACE_DESC* desc) const;

    Image& image() { return *image_; }
    const Image& image() const { return *image_; }
    Texture* container() const { return container_; }
    DWORD usage() const { return usage_; }
    bool isDepthStencil() const { return image_->format().depthStencil; }

private:
    friend class Texture;
    ~Surface() override = default;

    Texture* container_ = nullptr;
    std::unique_ptr<Image> ownImage_;
    Image* image_;
    DWORD usage_;
    D3DPOOL pool_;
};

// Locks `image` for a Direct3D caller: packed pitch, optional rectangle.
HRESULT lockImage(Image& image, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags);

}  // namespace d3d9gl
