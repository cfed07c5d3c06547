// D3DXCreateTexture and D3DXCreateTextureFromFileInMemoryEx on the device's textures.
#include "image.h"

#include <d3d9/mip_chain.h>
#include <layer/file_reading.h>
#include <layer/report.h>
#include <services/call_text.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace {

using d3dx::Image;

// These three formats are the only ones filled here; any other target format, whether requested or
// taken from the image, is refused with D3DERR_INVALIDCALL before a texture is created.
bool supportedFormat(D3DFORMAT format) {
    return format == D3DFMT_L8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

// D3DX_DEFAULT or 0 takes the image's own dimension through d3dx::roundUpToPowerOfTwo; any other
// value is used as given, even a smaller one, and the image is then scaled to it.
UINT sizeFor(UINT requested, int imageSize) {
    return requested == D3DX_DEFAULT || requested == 0 ? d3dx::roundUpToPowerOfTwo(UINT(imageSize)) : requested;
}

// The trace text of the texture description both entry points take.
std::string textureArguments(UINT width, UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool) {
    // Each helper returns a temporary std::string that lives to the end of the full expression, so
    // its c_str stays valid while printed formats it.
    return layer::printed("%s, %s, %s, %s, %s, %s", layer::count(width).c_str(), layer::count(height).c_str(),
                          layer::count(mipLevels).c_str(), layer::usageFlags(usage).c_str(),
                          layer::formatName(format).c_str(), layer::poolName(pool).c_str());
}

// Level 0 scaled to the texture, then one halving per level. Each level is written whole, so
// its lock discards the old contents rather than reading them back.
HRESULT fillLevels(IDirect3DTexture9* texture, Image level0, D3DFORMAT format) {
    HRESULT hr = D3D_OK;
    // The callback signals failure by returning false and leaves the failing HRESULT in hr, which
    // is what fillLevels returns.
    d3dx::forEachMipLevel(std::move(level0), texture->GetLevelCount(), [&](const Image& level, UINT index) {
        D3DLOCKED_RECT locked{};
        hr = texture->LockRect(index, &locked, nullptr, D3DLOCK_DISCARD);
        // A lock that succeeds but gives no pointer counts as an invalid call, so packTexels is
        // never handed null.
        if (SUCCEEDED(hr) && locked.pBits == nullptr) hr = D3DERR_INVALIDCALL;
        if (FAILED(hr)) return false;
        d3dx::packTexels(level, format, static_cast<uint8_t*>(locked.pBits), locked.Pitch);
        texture->UnlockRect(index);
        return true;
    });
    return hr;
}

// Names the file the bytes came from when their reader said so.
void reportUndecodable(const void* bytes, size_t size, const std::string& reason) {
    // An empty name selects the message that gives only the size.
    const std::string name = layer::fileBytesName(bytes, size);
    if (name.empty())
        layer::report("image of %zu bytes: cannot be decoded: %s", size, reason.c_str());
    else
        layer::report("image \"%s\": cannot be decoded: %s", name.c_str(), reason.c_str());
}

// The report of an allocation that failed; itself short of memory, it says nothing.
void reportOutOfMemory(const void* bytes, size_t size) noexcept {
    // Null data has no file to name; the entry point likewise reports nothing for null data.
    if (bytes == nullptr) return;
    // Building the report allocates strings, so a second bad_alloc here is swallowed to keep this
    // noexcept.
    try {
        reportUndecodable(bytes, size, "not enough memory");
    } catch (const std::bad_alloc&) {
    }
}

// outOfMemory becomes E_OUTOFMEMORY; every other failed decode result becomes D3DXERR_INVALIDDATA.
HRESULT undecodable(d3dx::DecodeResult result) {
    return result == d3dx::DecodeResult::outOfMemory ? E_OUTOFMEMORY : D3DXERR_INVALIDDATA;
}

// Releases the texture unless it is handed out.
struct ReleaseUnlessKept {
    // As the unique_ptr's deleter, this releases the new texture on every early return after
    // CreateTexture; release() on success hands the reference to the caller instead.
    void operator()(IDirect3DTexture9* texture) const { texture->Release(); }
};

}  // namespace

HRESULT WINAPI D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, LPDIRECT3DTEXTURE9* texture) {
    LAYER_ENTRY("D3DXCreateTexture", "%s", textureArguments(width, height, mipLevels, usage, format, pool).c_str());
    // The out-pointer is cleared before the device check, so the caller sees null on every later
    // failure.
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (device == nullptr) return D3DERR_INVALIDCALL;
    // The arguments go to the device unchanged; D3DX_DEFAULT sizes are not resolved here.
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture, nullptr);
}

// This function-try-block turns a std::bad_alloc anywhere in the body, decoding and scaling
// included, into E_OUTOFMEMORY. The filter, mip filter, color key and palette are ignored.
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID srcData, UINT srcDataSize,
                                                   UINT width, UINT height, UINT mipLevels, DWORD usage,
                                                   D3DFORMAT format, D3DPOOL pool, DWORD /*filter*/,
                                                   DWORD /*mipFilter*/, D3DCOLOR /*colorKey*/,
                                                   D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* /*palette*/,
                                                   LPDIRECT3DTEXTURE9* texture) try {
    LAYER_ENTRY("D3DXCreateTextureFromFileInMemoryEx", "%s, %u, %s", layer::pointerText(srcData), srcDataSize,
                textureArguments(width, height, mipLevels, usage, format, pool).c_str());
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (device == nullptr) return D3DERR_INVALIDCALL;

    d3dx::DecodedImage decoded;
    std::string reason;
    const d3dx::DecodeResult result = d3dx::decodeImage(srcData, srcDataSize, &decoded, &reason);
    if (result != d3dx::DecodeResult::decoded) {
        if (srcData != nullptr) reportUndecodable(srcData, srcDataSize, reason);  // null: a file that was not read
        return undecodable(result);
    }
    // D3DFMT_UNKNOWN takes the decoded image's own format.
    const D3DFORMAT textureFormat = format == D3DFMT_UNKNOWN ? decoded.format : format;
    if (!supportedFormat(textureFormat)) return D3DERR_INVALIDCALL;

    const UINT imageWidth = UINT(decoded.image.width), imageHeight = UINT(decoded.image.height);
    const UINT textureWidth = sizeFor(width, decoded.image.width);
    const UINT textureHeight = sizeFor(height, decoded.image.height);
    const UINT fullChain = d3d9gl::fullChainLength(textureWidth, textureHeight);
    // 0 or D3DX_DEFAULT asks for the full chain; a larger count is capped at its length.
    const UINT levels = mipLevels == 0 || mipLevels == D3DX_DEFAULT ? fullChain : std::min(mipLevels, fullChain);

    // The device refuses sizes beyond its limit before any pixel is scaled.
    IDirect3DTexture9* created = nullptr;
    HRESULT hr = device->CreateTexture(textureWidth, textureHeight, levels, usage, textureFormat, pool, &created,
                                       nullptr);
    if (FAILED(hr)) return hr;
    std::unique_ptr<IDirect3DTexture9, ReleaseUnlessKept> kept(created);
    // An L8 texture takes a one-channel image and the others take four; the result is scaled to
    // the level-0 size.
    Image level0 = d3dx::resized(d3dx::withChannels(std::move(decoded.image), textureFormat == D3DFMT_L8 ? 1 : 4),
                                 int(textureWidth), int(textureHeight));
    hr = fillLevels(created, std::move(level0), textureFormat);
    if (FAILED(hr)) return hr;
    // srcInfo describes the source, not the texture: the unscaled size and the decoded format, as
    // a single level.
    if (srcInfo != nullptr) {
        srcInfo->Width = imageWidth;
        srcInfo->Height = imageHeight;
        srcInfo->Depth = 1;
        srcInfo->MipLevels = 1;
        srcInfo->Format = decoded.format;
        srcInfo->ResourceType = D3DRTYPE_TEXTURE;
        srcInfo->ImageFileFormat = decoded.fileFormat;
    }
    *texture = kept.release();
    return D3D_OK;
} catch (const std::bad_alloc&) {
    reportOutOfMemory(srcData, srcDataSize);
    return E_OUTOFMEMORY;
}
