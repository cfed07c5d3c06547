/*
 * Creates and describes the Direct3D texture behind Texture, which forwards every call to its
 * TextureImpl. init makes an empty managed texture with power-of-two sides and records, in uScale
 * and vScale, how much of it the requested size covers. load decodes an image held in memory and
 * records both the image size and the texture size. Either one marks the record initialised, after
 * which both do nothing. store then picks the RGBA or the grayscale writer by the recorded format
 * code.
 */
#include "gfx/texture.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/textureimpl.h"

#include <d3dx9.h>

namespace orvel {
namespace {

// The largest requested side: its allocated size, 2^30, is the largest power of two in 32 bits.
constexpr int32_t kLargestSize = int32_t(1) << 30;

// The smallest power of two not below `size` (at most kLargestSize); 1 for sizes of 0 or less.
int32_t allocatedSize(int32_t size) {
    int32_t allocated = 1;
    // Example: a size of 300 doubles 1, 2, …, 256 to 512. With the 2^30 cap, the doubling can't
    // pass the int32 range.
    while (allocated < size) {
        allocated *= 2;
    }
    return allocated;
}

// Codes other than 0 and 1 name no format, so their creation fails and leaves no texture.
D3DFORMAT createdFormat(int32_t format) {
    switch (format) {
    case 0:
        return D3DFMT_A8R8G8B8;
    case 1:
        return D3DFMT_A8;
    default:
        return D3DFMT_UNKNOWN;
    }
}

}  // namespace

TextureImpl::~TextureImpl() {
    if (d3d_instance) {
        d3d_instance->Release();
        d3d_instance = nullptr;
    }
}

void TextureImpl::init(int32_t width, int32_t height, int32_t format) {
    // Only a rejected size leaves initialised false; a failed CreateTexture still marks it.
    if (initialised) {
        return;
    }
    if (width > kLargestSize || height > kLargestSize) {
        ORVEL_DEBUG_ERROR("Texture::init - Requested size too large.");
        return;
    }
    this->width = width;
    this->height = height;
    this->format = format;
    allocatedHeight = allocatedSize(height);
    allocatedWidth = allocatedSize(width);
    // Example: a width of 300 in 512 gives uScale 0.5859375, the share of the texture the data
    // fills.
    uScale = static_cast<float>(width) / static_cast<float>(allocatedWidth);
    vScale = static_cast<float>(height) / static_cast<float>(allocatedHeight);

    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    // A level count of 0 with D3DUSAGE_AUTOGENMIPMAP keeps the sublevels derived from level 0;
    // storeTexels regenerates them after each write.
    device->CreateTexture(allocatedWidth, allocatedHeight, 0, D3DUSAGE_AUTOGENMIPMAP, createdFormat(format),
                          D3DPOOL_MANAGED, &d3d_instance, NULL);
    initialised = true;
    ORVEL_LOG("Texture initialized. Requested size: %dx%d, allocated size: %dx%d", width, height, allocatedWidth,
              allocatedHeight);
}

void TextureImpl::load(const FileName& file) {
    if (initialised) {
        return;
    }
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    D3DXIMAGE_INFO info{};
    // info holds the image's own size and level 0 holds the texture's size, which D3DX may choose
    // differently.
    D3DXCreateTextureFromFileInMemoryEx(device, file.getData(), file.getSize(), D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER,
                                        D3DX_FILTER_BOX, 0, &info, NULL, &d3d_instance);
    // An image that could not be decoded leaves no texture: its sizes and format read as 0.
    D3DSURFACE_DESC level0{};
    if (d3d_instance) {
        d3d_instance->GetLevelDesc(0, &level0);
    }
    ORVEL_LOG("Texture loaded from %s. Image size %dx%d, texture of size %dx%d allocated. Format of texture %d.",
              file.toString().c_str(), static_cast<int>(info.Width), static_cast<int>(info.Height),
              static_cast<int>(level0.Width), static_cast<int>(level0.Height), static_cast<int>(level0.Format));
    width = static_cast<int32_t>(info.Width);
    height = static_cast<int32_t>(info.Height);
    allocatedWidth = static_cast<int32_t>(level0.Width);
    allocatedHeight = static_cast<int32_t>(level0.Height);
    // Only L8 counts as grayscale; every other loaded format takes the RGBA path in store.
    format = level0.Format == D3DFMT_L8 ? 1 : 0;
    uScale = 1.0f;
    vScale = 1.0f;
    initialised = true;
}

Texture::Texture(int32_t width, int32_t height, int32_t format) : impl(new TextureImpl()) {
    init(width, height, format);
}

Texture::Texture() : impl(new TextureImpl()) {}

Texture::~Texture() {
    delete impl;
}

IDirect3DTexture9* Texture::getD3DInstance() { return impl->d3d_instance; }

void Texture::init(int32_t width, int32_t height, int32_t format) { impl->init(width, height, format); }

void Texture::load(FileName file) { impl->load(file); }

void Texture::store(const float* data) {
    // Code 0 reads the floats as Vector4, four per pixel; other codes read one float per pixel.
    if (impl->format == 0) {
        storeRgba(reinterpret_cast<const Vector4*>(data));
    } else {
        storeGrayscale(data);
    }
}

void Texture::storeRgba(const Vector4* data) { impl->storeRgba(data); }

void Texture::storeGrayscale(const float* data) { impl->storeGrayscale(data); }

int32_t Texture::getWidth() { return impl->width; }

int32_t Texture::getHeight() { return impl->height; }

int32_t Texture::getAllocatedWidth() { return impl->allocatedWidth; }

int32_t Texture::getAllocatedHeight() { return impl->allocatedHeight; }

float Texture::getUScale() { return impl->uScale; }

float Texture::getVScale() { return impl->vScale; }

// The impl's destructor releases whichever texture is held at that time.
void Texture::setD3DInstance(IDirect3DTexture9* texture) { impl->d3d_instance = texture; }

}  // namespace orvel
