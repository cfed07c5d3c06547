// IDirect3DTexture9 on one GL 2D texture with immutable storage.
#pragma once

#include "device_child.h"
#include "image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace d3d9gl {

class Surface;

class Texture final : public DeviceChild<IDirect3DTexture9> {
public:
    static HRESULT create(Device& device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, Texture** texture);

    D3DRESOURCETYPE GetType() override;
    DWORD GetLevelCount() override;
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filterType) override;
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override;
    void GenerateMipSubLevels() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    GLuint glName() const { return name_; }
    // Brings generated mip levels up to date before the texture is sampled.
    void prepareForSampling();
    // Called by a level image whose contents changed.
    void levelWritten(GLint level);
    // Changes with every write of a level; no two textures share a value.
    uint64_t contentVersion() const { return contentVersion_; }
    // Null when out of range.
    Surface* level(UINT index) const { return index < surfaces_.size() ? surfaces_[index] : nullptr; }

private:
    // name: the GL texture, with storage for `levels` levels.
    Texture(Device& device, const FormatInfo& format, GLuint name, UINT width, UINT height, UINT levels,
            DWORD usage, D3DPOOL pool);
    ~Texture() override;

    DWORD usage_;
    GLuint name_;
    std::vector<std::unique_ptr<Image>> images_;
    std::vector<Surface*> surfaces_;
    D3DTEXTUREFILTERTYPE autoGenFilter_ = D3DTEXF_LINEAR;
    bool mipsStale_ = false;
    uint64_t contentVersion_;
};

}  // namespace d3d9gl
