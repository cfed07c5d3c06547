// The engine's effects as the build compiled them: a lit quad and a slanted parallax square through
// the lit-object effect and a bright square through the two bloom passes, read back from the screen.
#include "demo_support.h"

#include "core/matrix_kinds.h"

#include <d3dx9.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using demotest::DemoTest;
using demotest::kHeight;
using demotest::kWidth;

const D3DXMATRIX kIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

class EngineEffectTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    }
    void TearDown() override {
        if (effect != nullptr) effect->Release();
        DemoTest::TearDown();
    }

    void load(const char* path) {
        ASSERT_EQ(D3DXCreateEffectFromFileA(device, path, NULL, NULL, 0, NULL, &effect, NULL), D3D_OK) << path;
    }

    template <typename Vertex>
    void drawInPass(const char* technique, UINT pass, DWORD fvf, const Vertex (&vertices)[6]) {
        UINT passes = 0;
        ASSERT_EQ(effect->SetTechnique(technique), D3D_OK) << technique;
        ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
        ASSERT_EQ(effect->BeginPass(pass), D3D_OK);
        ASSERT_EQ(device->SetFVF(fvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(Vertex)), D3D_OK);
        ASSERT_EQ(effect->EndPass(), D3D_OK);
        ASSERT_EQ(effect->End(), D3D_OK);
    }

    // 0xAARRGGBB at the fractions (u, v) of the screen, v down.
    uint32_t screenAt(double u, double v) {
        return backBuffer()[size_t(v * (kHeight - 1)) * kWidth + size_t(u * (kWidth - 1))];
    }

    ID3DXEffect* effect = nullptr;
};

int red(uint32_t c) { return int((c >> 16) & 0xFF); }
int green(uint32_t c) { return int((c >> 8) & 0xFF); }
int blue(uint32_t c) { return int(c & 0xFF); }

struct LitVertex {
    float x, y, z, nx, ny, nz, u, v;
};

TEST_F(EngineEffectTest, SolidObjectLightsTheSideFacingTheLight) {
    load("data/SolidObject.fxo");
    // A square at depth 0.5 facing the eye at z = -5; matrices identity, so object space is clip space.
    const LitVertex quad[6] = {{-0.5f, -0.5f, 0.5f, 0, 0, -1, 0, 1}, {-0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0},
                               {0.5f, 0.5f, 0.5f, 0, 0, -1, 1, 0},   {0.5f, 0.5f, 0.5f, 0, 0, -1, 1, 0},
                               {0.5f, -0.5f, 0.5f, 0, 0, -1, 1, 1},  {-0.5f, -0.5f, 0.5f, 0, 0, -1, 0, 1}};
    for (const char* name : {"worldViewProjection", "world", "worldView", "worldInv", "projection"})
        ASSERT_EQ(effect->SetMatrix(name, &kIdentity), D3D_OK) << name;
    const float eye[3] = {0, 0, -5};
    ASSERT_EQ(effect->SetFloatArray("eyePos", eye, 3), D3D_OK);
    const D3DXVECTOR4 black(0, 0, 0, 1), albedo(1.0f, 0.5f, 0.25f, 1.0f), white(1, 1, 1, 1), greenLight(0, 1, 0, 1);
    ASSERT_EQ(effect->SetVector("material.ambient", &black), D3D_OK);
    ASSERT_EQ(effect->SetVector("material.diffuse", &albedo), D3D_OK);
    ASSERT_EQ(effect->SetVector("material.specular", &black), D3D_OK);
    ASSERT_EQ(effect->SetFloat("material.reflectance", 0.0f), D3D_OK);
    ASSERT_EQ(effect->SetVector("directionallight.color", &white), D3D_OK);
    ASSERT_EQ(effect->SetVector("pointLight[0].color", &greenLight), D3D_OK);
    const float lampAtEye[3] = {0, 0, -1};
    ASSERT_EQ(effect->SetFloatArray("pointLight[0].position", lampAtEye, 3), D3D_OK);
    ASSERT_EQ(effect->SetFloat("pointLight[0].attConst", 1.0f), D3D_OK);

    const struct {
        const char* technique;
        float lightZ;  // direction towards the directional light
        bool directional;
        int pointLights;
        int r, g, b;
    } cases[] = {
        {"SolidObjectBlinnPhong", -1.0f, true, 0, 255, 128, 64},
        {"SolidObjectBlinnPhong", 1.0f, true, 0, 0, 0, 0},
        {"SolidObjectBlinnPhong", 1.0f, false, 1, 0, 128, 0},
        {"SolidObjectCookTorrance", -1.0f, true, 0, 255, 128, 64},
        {"SolidObjectCookTorrance", 1.0f, false, 1, 0, 128, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
        const float direction[3] = {0, 0, c.lightZ};
        ASSERT_EQ(effect->SetFloatArray("directionallight.dir", direction, 3), D3D_OK);
        ASSERT_EQ(effect->SetBool("enableDirectionallight", c.directional), D3D_OK);
        ASSERT_EQ(effect->SetInt("pointLightAmount", c.pointLights), D3D_OK);
        drawInPass(c.technique, 0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, quad);
        const uint32_t centre = screenAt(0.5, 0.5);
        EXPECT_NEAR(red(centre), c.r, 2) << c.technique << " light z " << c.lightZ;
        EXPECT_NEAR(green(centre), c.g, 2) << c.technique << " light z " << c.lightZ;
        EXPECT_NEAR(blue(centre), c.b, 2) << c.technique << " light z " << c.lightZ;
        EXPECT_EQ(screenAt(0.1, 0.1) & 0xFFFFFF, 0u) << "outside the square";
    }
}

// Position, normal, texture coordinates and, in sets 2 and 3, the tangent frame.
struct FramedVertex {
    float x, y, z, nx, ny, nz, u, v, u1, v1, tx, ty, tz, bx, by, bz;
};

// A 64 × 64 map: level 0 from `texel(x, y)`, the smaller levels (as many as `levels`) all `below`.
template <typename Texel>
IDirect3DTexture9* newMap(IDirect3DDevice9* device, UINT levels, uint32_t below, Texel texel) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(64, 64, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    for (UINT level = 0; texture != nullptr && level < texture->GetLevelCount(); ++level) {
        const int size = 64 >> level;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < size; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < size; ++x) row[x] = level == 0 ? texel(x, y) : below;
        }
        EXPECT_EQ(texture->UnlockRect(level), D3D_OK);
    }
    return texture;
}

// A slanted square with occlusion parallax whose depth map is magnified everywhere: the walk must
// read level 0 only, however far neighbouring pixels walk, so white levels below it change nothing.
TEST_F(EngineEffectTest, ParallaxWalkReadsTheDepthMapAtTheSurfacesFootprint) {
    load("data/SolidObject.fxo");
    const auto rings = [](int x, int y) {
        const double r = std::hypot(x - 31.5, y - 31.5);
        const uint32_t depth = uint32_t(127.5 + 127.5 * std::sin(r * 0.6));
        return 0xFF000000u | depth * 0x010101u;
    };
    const auto tiles = [](int x, int y) {
        return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | ((x / 4 + y / 4) % 2) * 255u;
    };
    IDirect3DTexture9* surface = newMap(device, 1, 0, tiles);
    IDirect3DTexture9* depthOnly = newMap(device, 1, 0, rings);
    IDirect3DTexture9* depthOverWhite = newMap(device, 0, 0xFFFFFFFFu, rings);
    ASSERT_EQ(effect->SetTexture("tex", surface), D3D_OK);
    ASSERT_EQ(effect->SetBool("enableDiffuseTexture", true), D3D_OK);
    ASSERT_EQ(effect->SetFloat("parallaxHeightScale", 0.1f), D3D_OK);
    const D3DXVECTOR4 white(1, 1, 1, 1);
    ASSERT_EQ(effect->SetVector("material.ambient", &white), D3D_OK);
    ASSERT_EQ(effect->SetVector("material.diffuse", &white), D3D_OK);
    ASSERT_EQ(effect->SetBool("enableDirectionallight", false), D3D_OK);
    ASSERT_EQ(effect->SetInt("pointLightAmount", 0), D3D_OK);

    const orvel::Vector3 eye(0.3f, 0.2f, -3.0f);
    const orvel::Matrix world = orvel::RotationXMatrix(1.0f);
    const orvel::Matrix view = orvel::LookAtMatrix(eye, orvel::Vector3(0, 0, 0), orvel::Vector3(0, 1, 0));
    const orvel::Matrix projection = orvel::PerspectiveMatrix(1.0f, float(kWidth) / kHeight, 0.5f, 50.0f);
    const orvel::Matrix worldView = world * view, worldViewProjection = worldView * projection;
    const orvel::Matrix worldInv = world.inverse();
    const std::pair<const char*, const orvel::Matrix*> matrices[] = {
        {"worldViewProjection", &worldViewProjection}, {"world", &world}, {"worldView", &worldView},
        {"worldInv", &worldInv}, {"projection", &projection}};
    for (const auto& [name, matrix] : matrices)
        ASSERT_EQ(effect->SetMatrix(name, reinterpret_cast<const D3DXMATRIX*>(matrix)), D3D_OK) << name;
    ASSERT_EQ(effect->SetFloatArray("eyePos", &eye.x, 3), D3D_OK);

    const FramedVertex quad[6] = {
        {-1, -1, 0, 0, 0, -1, 0, 1, 0, 0, 1, 0, 0, 0, -1, 0}, {-1, 1, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0},
        {1, 1, 0, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, -1, 0},   {1, 1, 0, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, -1, 0},
        {1, -1, 0, 0, 0, -1, 1, 1, 0, 0, 1, 0, 0, 0, -1, 0},  {-1, -1, 0, 0, 0, -1, 0, 1, 0, 0, 1, 0, 0, 0, -1, 0}};
    const DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX4 | D3DFVF_TEXCOORDSIZE3(2) | D3DFVF_TEXCOORDSIZE3(3);
    std::vector<uint32_t> frames[2];
    IDirect3DTexture9* depthMaps[2] = {depthOnly, depthOverWhite};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
        ASSERT_EQ(effect->SetTexture("depthmap", depthMaps[i]), D3D_OK);
        drawInPass("SolidObjectBlinnPhongParallax", 0, fvf, quad);
        frames[i] = backBuffer();
    }
    int drawn = 0, changed = 0;
    for (size_t p = 0; p < frames[0].size(); ++p) {
        if ((frames[0][p] & 0xFFFFFF) != 0) ++drawn;
        const uint32_t a = frames[0][p], b = frames[1][p];
        if (std::abs(red(a) - red(b)) > 2 || std::abs(green(a) - green(b)) > 2 || std::abs(blue(a) - blue(b)) > 2)
            ++changed;
    }
    EXPECT_GT(drawn, kWidth * kHeight / 25);
    EXPECT_EQ(changed, 0) << "of " << drawn << " drawn pixels";
    for (IDirect3DTexture9* texture : {surface, depthOnly, depthOverWhite}) texture->Release();
}

struct QuadVertex {
    float x, y, z, u, v;
};

// A 64 x 64 texture, black with a white square of `side` texels in the middle; with
// `mipChain` its levels are generated from level 0.
IDirect3DTexture9* squareTexture(IDirect3DDevice9* device, int side, bool mipChain) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(64, 64, mipChain ? 0 : 1, mipChain ? D3DUSAGE_AUTOGENMIPMAP : 0,
                                     D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return texture;
    const int first = 32 - side / 2, last = first + side;
    for (int y = 0; y < 64; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < 64; ++x) row[x] = (x >= first && x < last && y >= first && y < last) ? 0xFFFFFFFF : 0xFF000000;
    }
    texture->UnlockRect(0);
    return texture;
}

const QuadVertex kScreen[6] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0},
                               {1, 1, 0, 1, 0},   {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};

// Pass 0 over a texture with a mip chain spreads a small square in both directions, fading
// steadily outwards at every radius: no copies of it with gaps between them. The same holds
// when the quad maps the texture mirrored on both axes, as the slides are drawn.
TEST_F(EngineEffectTest, BloomPassZeroSpreadsBothWaysWithoutGaps) {
    load("data/BloomEffect.fxo");
    IDirect3DTexture9* texture = squareTexture(device, 2, true);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(effect->SetTexture("tex", texture), D3D_OK);
    ASSERT_EQ(effect->SetFloat("power", 2.0f), D3D_OK);
    ASSERT_EQ(effect->SetFloat("alpha", 1.0f), D3D_OK);
    const D3DXMATRIX mirrored(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    for (const auto& [mapping, matrix] : {std::pair{"upright", &kIdentity}, std::pair{"mirrored", &mirrored}})
    for (float radius : {0.05f, 0.12f, 0.3f}) {
        SCOPED_TRACE(testing::Message() << mapping << ", radius " << radius);
        ASSERT_EQ(effect->SetMatrix("worldViewProjection", matrix), D3D_OK);
        ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        ASSERT_EQ(effect->SetFloat("radius", radius), D3D_OK);
        drawInPass("BloomEffect", 0, D3DFVF_XYZ | D3DFVF_TEX1, kScreen);
        const std::vector<uint32_t> screen = backBuffer();
        const auto redAt = [&](double u, double v) {
            return red(screen[size_t(v * (kHeight - 1)) * kWidth + size_t(u * (kWidth - 1))]);
        };
        EXPECT_GT(redAt(0.5 + radius / 3, 0.5), 0) << "beside";
        EXPECT_GT(redAt(0.5, 0.5 + radius / 3), 0) << "below";
        // Along the row and the column out of the middle, a pixel is never brighter than the
        // one before it (two steps of rounding allowed).
        for (bool alongRow : {true, false}) {
            int previous = 255;
            for (double d = 0.02; d < radius; d += 0.002) {
                const int here = alongRow ? redAt(0.5 + d, 0.5) : redAt(0.5, 0.5 + d);
                EXPECT_LE(here, previous + 2) << (alongRow ? "row" : "column") << " at " << d;
                previous = std::min(previous, here);
            }
        }
    }
    texture->Release();
}

// Without reach pass 0 passes the image through unchanged. Pass 1 spreads what pass 0 left
// (its colour weighted by alpha) by the radius, in both directions and without raising the
// glow again, and writes it unweighted and opaque.
TEST_F(EngineEffectTest, BloomPassOneSpreadsAndUnweightsWhatPassZeroLeft) {
    load("data/BloomEffect.fxo");
    ASSERT_EQ(effect->SetMatrix("worldViewProjection", &kIdentity), D3D_OK);
    ASSERT_EQ(effect->SetFloat("power", 2.0f), D3D_OK);
    const struct {
        UINT pass;
        float radius, alpha;
        bool mipChain;
        uint32_t middle;  // 0xRRGGBB
        bool litBeside, litAbove;  // 0.1 to the left of the square's centre, 0.1 above it
    } cases[] = {
        {0, 0.0f, 1.0f, false, 0xFFFFFF, false, false},
        {0, 0.0f, 1.0f, true, 0xFFFFFF, false, false},
        {1, 0.0f, 0.5f, false, 0xFFFFFF, false, false},  // 0.5 weighted white is white again
        {1, 0.2f, 1.0f, false, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pass " << c.pass << " radius " << c.radius << " alpha " << c.alpha
                                        << " mip chain " << c.mipChain);
        IDirect3DTexture9* texture = squareTexture(device, 4, c.mipChain);
        ASSERT_NE(texture, nullptr);
        if (c.pass == 1 && c.alpha < 1.0f) {
            // What pass 0 leaves: the colour times alpha.
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
            for (int y = 0; y < 64; ++y) {
                uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
                for (int x = 0; x < 64; ++x) row[x] = row[x] == 0xFFFFFFFF ? 0xFF808080 : row[x];
            }
            ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        }
        ASSERT_EQ(effect->SetTexture("tex", texture), D3D_OK);
        ASSERT_EQ(effect->SetFloat("radius", c.radius), D3D_OK);
        ASSERT_EQ(effect->SetFloat("alpha", c.alpha), D3D_OK);
        ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        drawInPass("BloomEffect", c.pass, D3DFVF_XYZ | D3DFVF_TEX1, kScreen);
        if (c.middle != 0) {
            EXPECT_EQ(screenAt(0.5, 0.5) & 0xFFFFFF, c.middle);
        }
        EXPECT_GT(red(screenAt(0.5, 0.5)), 0);
        EXPECT_EQ(red(screenAt(0.4, 0.5)) > 0, c.litBeside);
        EXPECT_EQ(red(screenAt(0.5, 0.4)) > 0, c.litAbove);
        texture->Release();
    }
}

}  // namespace
