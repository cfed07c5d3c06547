// D3DXCreateTexture and D3DXCreateTextureFromFileInMemoryEx on the device's textures.
#include <services/call_text.h>
#include "image.h"

#include <algorithm>

namespace {

using d3dx::Image;

bool supportedFormat(D3DFORMAT format) {
    return format == D3DFMT_L8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

UINT sizeFor(UINT requested, int imageSize) {
    return requested == D3DX_DEFAULT || requested == 0 ? d3dx::roundUpToPowerOfTwo(UINT(imageSize)) : requested;
}

// Level 0 scaled to the texture, then one halving per level.
HRESULT fillLevels(IDirect3DTexture9* texture, Image level, D3DFORMAT format) {
    const UINT levels = texture->GetLevelCount();
    for (UINT i = 0; i < levels; ++i) {
        if (i > 0) level = d3dx::halved(level);
        D3DLOCKED_RECT locked{};
        const HRESULT hr = texture->LockRect(i, &locked, nullptr, 0);
        if (FAILED(hr)) return hr;
        if (locked.pBits == nullptr) return D3DERR_INVALIDCALL;
        d3dx::packTexels(level, format, static_cast<uint8_t*>(locked.pBits), locked.Pitch);
        texture->UnlockRect(i);
    }
    return D3D_OK;
}

}  // namespace

HRESULT WINAPI D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, LPDIRECT3DTEXTURE9* texture) {
    HRESULT injected;
    if (layer::faulted("D3DXCreateTexture",
                      [&] {
                          return layer::count(width) + ", " + layer::count(height) + ", " + layer::count(mipLevels) +
                                 ", " + layer::usageFlags(usage) + ", " + layer::formatName(format) + ", " +
                                 layer::poolName(pool);
                      },
                      &injected))
        return injected;
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (device == nullptr) return D3DERR_INVALIDCALL;
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture, nullptr);
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID srcData, UINT srcDataSize,
                                                   UINT width, UINT height, UINT mipLevels, DWORD usage,
                                                   D3DFORMAT format, D3DPOOL pool, DWORD /*filter*/,
                                                   DWORD /*mipFilter*/, D3DCOLOR /*colorKey*/,
                                                   D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* /*palette*/,
                                                   LPDIRECT3DTEXTURE9* texture) {
    HRESULT injected;
    if (layer::faulted("D3DXCreateTextureFromFileInMemoryEx",
                      [&] {
                          return layer::pointer(srcData) + ", " + std::to_string(srcDataSize) + ", " +
                                 layer::count(width) + ", " + layer::count(height) + ", " + layer::count(mipLevels) +
                                 ", " + layer::usageFlags(usage) + ", " + layer::formatName(format) + ", " +
                                 layer::poolName(pool);
                      },
                      &injected))
        return injected;
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (device == nullptr) return D3DERR_INVALIDCALL;

    d3dx::DecodedImage decoded;
    if (!d3dx::decodeImage(srcData, srcDataSize, &decoded)) return D3DXERR_INVALIDDATA;
    const D3DFORMAT textureFormat = format == D3DFMT_UNKNOWN ? decoded.format : format;
    if (!supportedFormat(textureFormat)) return D3DERR_INVALIDCALL;

    const UINT textureWidth = sizeFor(width, decoded.image.width);
    const UINT textureHeight = sizeFor(height, decoded.image.height);
    const UINT fullChain = d3dx::fullMipCount(textureWidth, textureHeight);
    const UINT levels = mipLevels == 0 || mipLevels == D3DX_DEFAULT ? fullChain : std::min(mipLevels, fullChain);

    IDirect3DTexture9* created = nullptr;
    HRESULT hr = device->CreateTexture(textureWidth, textureHeight, levels, usage, textureFormat, pool, &created,
                                       nullptr);
    if (FAILED(hr)) return hr;
    const Image level0 = d3dx::resized(d3dx::withChannels(decoded.image, textureFormat == D3DFMT_L8 ? 1 : 4),
                                       int(textureWidth), int(textureHeight));
    hr = fillLevels(created, level0, textureFormat);
    if (FAILED(hr)) {
        created->Release();
        return hr;
    }
    if (srcInfo != nullptr) {
        srcInfo->Width = UINT(decoded.image.width);
        srcInfo->Height = UINT(decoded.image.height);
        srcInfo->Depth = 1;
        srcInfo->MipLevels = 1;
        srcInfo->Format = decoded.format;
        srcInfo->ResourceType = D3DRTYPE_TEXTURE;
        srcInfo->ImageFileFormat = decoded.fileFormat;
    }
    *texture = created;
    return D3D_OK;
}
