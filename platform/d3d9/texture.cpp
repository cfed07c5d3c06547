/*
 * Creates textures on one immutable GL texture and exposes each visible level as an Image plus a
 * Surface that shares the texture's reference count. When a level is written it calls
 * levelWritten, which advances a process-wide content version and, for automatically generated
 * chains, marks the mips stale. prepareForSampling then regenerates them with GL before the
 * texture is sampled. Locks and level queries index images_ and surfaces_, which have the same
 * length.
 */
#include "texture.h"

#include <services/call_text.h>
#include "device.h"
#include "mip_chain.h"
#include "surface.h"

#include <algorithm>
#include <new>

namespace d3d9gl {

HRESULT Texture::create(Device& device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, Texture** texture) {
    // The checks run in order: known format and non-zero size, render-target support,
    // depth-stencil usage matching the format, then the GL size limit.
    const FormatInfo* info = findFormat(format);
    if (info == nullptr || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) != 0 && !info->renderTarget) return D3DERR_INVALIDCALL;
    if (((usage & D3DUSAGE_DEPTHSTENCIL) != 0) != info->depthStencil) return D3DERR_INVALIDCALL;
    if (!withinTextureLimit(width, height)) return D3DERR_INVALIDCALL;
    const UINT chain = fullChainLength(width, height);
    // A level count of 0, one past the full chain, or automatic generation all use the full chain.
    // For example, 256×64 gives 9 levels, from 256 down to 1.
    if ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0 || levels == 0 || levels > chain) levels = chain;
    const GLuint name = createGlTexture(*info, width, height, levels);
    // GL giving the texture no storage is reported as out of video memory.
    if (name == 0) return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new Texture(device, *info, name, width, height, levels, usage, pool);
    return D3D_OK;
}

namespace {

uint64_t nextContentVersion() {
    // One counter shared by all textures, so no two textures, and no two writes, share a version.
    static uint64_t last = 0;
    return ++last;
}

}  // namespace

Texture::Texture(Device& device, const FormatInfo& format, GLuint name, UINT width, UINT height, UINT levels,
                 DWORD usage, D3DPOOL pool)
    : DeviceChild(device, 1), usage_(usage), name_(name), contentVersion_(nextContentVersion()) {
    // An automatically generated chain shows only level 0 to the program.
    const UINT visible = (usage & D3DUSAGE_AUTOGENMIPMAP) != 0 ? 1 : levels;
    // Managed and system-memory textures keep a copy of every level, as Direct3D does.
    const bool keepLockCopies = pool != D3DPOOL_DEFAULT;
    for (UINT i = 0; i < visible; ++i) {
        // Each level halves and is clamped at 1, so level 7 of 256×64 is 2×1.
        const UINT w = std::max(1u, width >> i), h = std::max(1u, height >> i);
        images_.push_back(std::make_unique<Image>(format, w, h, name_, GLint(i), this, keepLockCopies));
        surfaces_.push_back(new Surface(device, *this, *images_.back(), usage, pool));
    }
}

Texture::~Texture() {
    // Surfaces go before the images they reference. The device's binding record forgets the name
    // before GL deletes it.
    for (Surface* surface : surfaces_) delete surface;
    images_.clear();
    device().glBindings().forgetTexture(name_);
    glDeleteTextures(1, &name_);
}

D3DRESOURCETYPE Texture::GetType() {
    LAYER_TRACE("GetType", "%s", "");
    return D3DRTYPE_TEXTURE;
}

DWORD Texture::GetLevelCount() {
    LAYER_TRACE("GetLevelCount", "%s", "");
    // This is 1 for automatically generated chains, since only level 0 gets an image and a
    // surface.
    return DWORD(surfaces_.size());
}

HRESULT Texture::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filterType) {
    LAYER_ENTRY("SetAutoGenFilterType", "%s", layer::filterName(filterType).c_str());
    // Rejects NONE and anything past ANISOTROPIC; the value is stored for GetAutoGenFilterType.
    if (filterType == D3DTEXF_NONE || filterType > D3DTEXF_ANISOTROPIC) return D3DERR_INVALIDCALL;
    autoGenFilter_ = filterType;
    return D3D_OK;
}

D3DTEXTUREFILTERTYPE Texture::GetAutoGenFilterType() {
    LAYER_TRACE("GetAutoGenFilterType", "%s", "");
    return autoGenFilter_;
}

void Texture::GenerateMipSubLevels() {
    LAYER_TRACE("GenerateMipSubLevels", "%s", "");
    // Does nothing without automatic-generation usage. Otherwise it marks the mips stale and
    // regenerates them now, even when no level was written.
    if ((usage_ & D3DUSAGE_AUTOGENMIPMAP) == 0) return;
    mipsStale_ = true;
    device().makeCurrent();
    prepareForSampling();
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    LAYER_ENTRY("GetLevelDesc", "%u, %s", level, layer::pointerText(desc));
    if (level >= surfaces_.size() || desc == nullptr) return D3DERR_INVALIDCALL;
    surfaces_[level]->describe(desc);
    return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    LAYER_ENTRY("GetSurfaceLevel", "%u, %s", level, layer::pointerText(surface));
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= surfaces_.size()) return D3DERR_INVALIDCALL;
    *surface = surfaces_[level];
    // The surface shares the texture's count, so the reference handed out is taken on the texture.
    AddRef();
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) try {
    LAYER_ENTRY("LockRect", "%u, %s, %s, %s", level, layer::pointerText(lockedRect), layer::pointerText(rect),
                layer::lockFlags(flags).c_str());
    if (level >= images_.size()) {
        // An out-of-range level clears pBits before failing, the same as a failure inside
        // lockImage.
        if (lockedRect != nullptr) lockedRect->pBits = nullptr;
        return D3DERR_INVALIDCALL;
    }
    device().makeCurrent();
    return lockImage(*images_[level], lockedRect, rect, flags);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT Texture::UnlockRect(UINT level) {
    LAYER_ENTRY("UnlockRect", "%u", level);
    if (level >= images_.size() || !images_[level]->locked()) return D3DERR_INVALIDCALL;
    device().makeCurrent();
    images_[level]->unlock();
    return D3D_OK;
}

void Texture::prepareForSampling() {
    if (!mipsStale_) return;
    // The flag is cleared before generating, so another call does no work until level 0 is written
    // again.
    mipsStale_ = false;
    glGenerateTextureMipmap(name_);
}

void Texture::levelWritten(GLint level) {
    contentVersion_ = nextContentVersion();
    // Every write of any level bumps the version, but only a level-0 write makes generated mips
    // stale.
    if (level == 0 && (usage_ & D3DUSAGE_AUTOGENMIPMAP) != 0) mipsStale_ = true;
}

}  // namespace d3d9gl
