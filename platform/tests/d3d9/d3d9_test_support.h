// A headless device for the device tests, and small drawing helpers.
//
// Pixel tests keep OpenGL's rasterisation rule: pixel centres at +0.5, so a quad with
// clip-space edges at -1 and 1 covers whole pixels and texel centres map onto pixel centres.
#pragma once

#include <d3d9.h>
#include <device_test.h>
#include <layer/d3d9_testing.h>
#include <layer/trace.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace d3d9test {

constexpr UINT kWidth = layertest::kDeviceWidth;
constexpr UINT kHeight = layertest::kDeviceHeight;

struct TexturedVertex {
    float x, y, z, u, v;
};
struct ColoredVertex {
    float x, y, z;
    D3DCOLOR color;
};

// Largest difference between the four 8-bit channels of two colours.
uint32_t channelDistance(uint32_t a, uint32_t b);

// The layer's device fixture with drawing helpers.
class DeviceTest : public layertest::DeviceTest {
protected:
    // Two triangles covering the clip rectangle [x0, x1] × [y0, y1] at depth z.
    void drawQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color);
    void drawTexturedQuad(float x0, float y0, float x1, float y1);
    // A one-level texture filled with `bytes` (Direct3D layout); released by TearDown.
    IDirect3DTexture9* makeTexture(UINT width, UINT height, D3DFORMAT format, const std::vector<uint8_t>& bytes);
    // A render-target texture of the back buffer's size set as render target `index`;
    // returns its level 0 (released by TearDown).
    IDirect3DSurface9* useRenderTarget(DWORD index, D3DFORMAT format = D3DFMT_A8R8G8B8);
    // 0xAARRGGBB of a four-byte colour surface at column x, row y.
    uint32_t surfacePixel(IDirect3DSurface9* surface, UINT x, UINT y);
};

}  // namespace d3d9test
