// A headless device for the device tests, and small drawing helpers.
//
// Pixel tests keep OpenGL's rasterisation rule: pixel centres at +0.5, so a quad with
// clip-space edges at -1 and 1 covers whole pixels and texel centres map onto pixel centres.
#pragma once

#include <d3d9.h>
#include <layer/d3d9_testing.h>
#include <layer/trace.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace d3d9test {

constexpr UINT kWidth = 64;
constexpr UINT kHeight = 32;

struct TexturedVertex {
    float x, y, z, u, v;
};
struct ColoredVertex {
    float x, y, z;
    D3DCOLOR color;
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // 0xAARRGGBB of the back buffer at column x, row y (row 0 = top).
    uint32_t pixel(UINT x, UINT y);
    std::vector<uint32_t> backBuffer();
    // Two triangles covering the clip rectangle [x0, x1] × [y0, y1] at depth z.
    void drawQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color);
    void drawTexturedQuad(float x0, float y0, float x1, float y1);
    IDirect3DTexture9* makeTexture(UINT width, UINT height, D3DFORMAT format, const std::vector<uint8_t>& bytes);

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

}  // namespace d3d9test
