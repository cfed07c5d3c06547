/*
 * Reads pixels back through the layer. The back buffer's size is checked with non-fatal
 * expectations, so the pixels are still returned when the size is wrong.
 */
#include "read_back.h"

#include <layer/d3d9_testing.h>

#include <gtest/gtest.h>

namespace enginetest {

std::vector<uint32_t> backBufferPixels(IDirect3DDevice9* device, int32_t width, int32_t height) {
    UINT readWidth = 0, readHeight = 0;
    std::vector<uint32_t> pixels = layer::readBackBuffer(device, &readWidth, &readHeight);
    EXPECT_EQ(readWidth, UINT(width));
    EXPECT_EQ(readHeight, UINT(height));
    return pixels;
}

std::vector<uint32_t> levelZeroPixels(IDirect3DTexture9* texture) {
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    if (!surface) return {};
    UINT width = 0, height = 0;
    std::vector<uint32_t> pixels = layer::readSurface(surface, &width, &height);
    // Releases the reference that GetSurfaceLevel added.
    surface->Release();
    return pixels;
}

}  // namespace enginetest
