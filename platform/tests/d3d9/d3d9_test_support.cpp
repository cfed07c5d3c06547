/*
 * Helpers shared by the device tests: drawing a coloured or textured quad as two triangles through
 * DrawPrimitiveUP, filling a managed texture from bytes, binding a fresh render-target texture
 * level, reading one pixel of a surface, and comparing colours channel by channel. Objects the
 * helpers create go through keep before they are returned, as the tests do with their own objects.
 * The ASSERTs inside the void helpers end only the helper, not the calling test.
 */
#include "d3d9_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace d3d9test {

// Returns the largest difference in any one of the four 8-bit channels. For example, 0x10203040
// against 0x10203345 gives 5: the low bytes differ by 0x45 - 0x40 = 5, the next by 3, and the
// others by 0.
uint32_t channelDistance(uint32_t a, uint32_t b) {
    uint32_t worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        worst = std::max(worst, uint32_t(d));
    }
    return worst;
}

// The two triangles (x0,y0)-(x0,y1)-(x1,y1) and (x1,y1)-(x1,y0)-(x0,y0) cover the rectangle, with
// every vertex at depth z in the single colour.
void DeviceTest::drawQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color) {
    const ColoredVertex v[6] = {{x0, y0, z, color}, {x0, y1, z, color}, {x1, y1, z, color},
                                {x1, y1, z, color}, {x1, y0, z, color}, {x0, y0, z, color}};
    ASSERT_EQ(device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(ColoredVertex)), D3D_OK);
}

void DeviceTest::drawTexturedQuad(float x0, float y0, float x1, float y1) {
    // v = 0 at the top edge (y1), as the engine's full-screen quads have it.
    const TexturedVertex v[6] = {{x0, y0, 0, 0, 1}, {x0, y1, 0, 0, 0}, {x1, y1, 0, 1, 0},
                                 {x1, y1, 0, 1, 0}, {x1, y0, 0, 1, 1}, {x0, y0, 0, 0, 1}};
    ASSERT_EQ(device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(TexturedVertex)), D3D_OK);
}

// memcpy copies bytes.size() bytes into level 0, so the caller passes rows packed with no padding
// (locks have none), and no more bytes than the level holds.
IDirect3DTexture9* DeviceTest::makeTexture(UINT width, UINT height, D3DFORMAT format, const std::vector<uint8_t>& bytes) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    if (texture == nullptr) return nullptr;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    std::memcpy(locked.pBits, bytes.data(), bytes.size());
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    return keep(texture);
}

IDirect3DSurface9* DeviceTest::useRenderTarget(DWORD index, D3DFORMAT format) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture,
                                    nullptr),
              D3D_OK);
    // When creation fails, the EXPECT above has already recorded the failure, and nullptr is
    // returned without touching the texture.
    if (texture == nullptr) return nullptr;
    keep(texture);
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    EXPECT_EQ(device->SetRenderTarget(index, surface), D3D_OK);
    return keep(surface);
}

uint32_t DeviceTest::surfacePixel(IDirect3DSurface9* surface, UINT x, UINT y) {
    UINT w = 0, h = 0;
    const std::vector<uint32_t> pixels = layer::readSurface(surface, &w, &h);
    // Pixels are read row-major, w per row, so (x, y) sits at y*w + x; at() throws if that index
    // lies past the end.
    return pixels.at(size_t(y) * w + x);
}

}  // namespace d3d9test
