// The device's test services (layer/d3d9_testing.h).
#include <layer/d3d9_testing.h>

#include "device.h"
#include "surface.h"

#include <cstring>

namespace layer {

// A null surface or a format other than A8R8G8B8 or X8R8G8B8 returns an empty vector and leaves
// width and height unwritten. Each pixel is read as one uint32, and the cast assumes the surface
// was created by this device.
std::vector<uint32_t> readSurface(IDirect3DSurface9* surface, UINT* width, UINT* height) {
    if (surface == nullptr) return {};
    d3d9gl::Surface* s = static_cast<d3d9gl::Surface*>(surface);
    d3d9gl::Image& image = s->image();
    const D3DFORMAT format = image.format().format;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return {};
    s->device().makeCurrent();
    std::vector<uint32_t> pixels(size_t(image.width()) * image.height());
    image.read(reinterpret_cast<uint8_t*>(pixels.data()));
    if (format == D3DFMT_X8R8G8B8)
        for (uint32_t& p : pixels) p |= 0xFF000000u;
    if (width != nullptr) *width = image.width();
    if (height != nullptr) *height = image.height();
    return pixels;
}

std::vector<uint32_t> readBackBuffer(IDirect3DDevice9* device, UINT* width, UINT* height) {
    if (device == nullptr) return {};
    // A null device gives an empty result; otherwise the back buffer is read like any other
    // surface.
    return readSurface(&static_cast<d3d9gl::Device*>(device)->backBuffer(), width, height);
}

bool inScene(IDirect3DDevice9* device) { return static_cast<d3d9gl::Device*>(device)->inScene(); }

IDirect3DVertexBuffer9* streamSource(IDirect3DDevice9* device, UINT stream) {
    return static_cast<d3d9gl::Device*>(device)->streamSource(stream);
}

}  // namespace layer
