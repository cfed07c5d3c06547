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

// A size x size texture of `texel(x, y)`; with `mipChain` its levels are generated from level 0.
template <typename Texel>
IDirect3DTexture9* paintedTexture(IDirect3DDevice9* device, int size, bool mipChain, Texel texel) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(size, size, mipChain ? 0 : 1, mipChain ? D3DUSAGE_AUTOGENMIPMAP : 0,
                                     D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return texture;
    for (int y = 0; y < size; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < size; ++x) row[x] = texel(x, y);
    }
    texture->UnlockRect(0);
    return texture;
}

// A 64 x 64 texture, black with a white square of `side` texels in the middle.
IDirect3DTexture9* squareTexture(IDirect3DDevice9* device, int side, bool mipChain) {
    const int first = 32 - side / 2, last = first + side;
    return paintedTexture(device, 64, mipChain, [&](int x, int y) {
        return (x >= first && x < last && y >= first && y < last) ? 0xFFFFFFFFu : 0xFF000000u;
    });
}

const QuadVertex kScreen[6] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0},
                               {1, 1, 0, 1, 0},   {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};

// A 128 x 128 picture with a full mip chain, on black: a grey line one texel wide down column 16,
// a grey band from row 104 down (both below the glow's threshold) and a white square over
// [48, 80) on both axes. Drawn texel for pixel at the screen's top left.
constexpr int kPictureSize = 128;
constexpr int kLineColumn = 16, kBandRow = 104, kSpotFirst = 48, kSpotEnd = 80;

IDirect3DTexture9* linesAndSpotTexture(IDirect3DDevice9* device) {
    return paintedTexture(device, kPictureSize, true, [](int x, int y) {
        if (x >= kSpotFirst && x < kSpotEnd && y >= kSpotFirst && y < kSpotEnd) return 0xFFFFFFFFu;
        if (x == kLineColumn) return 0xFF808080u;
        return y >= kBandRow ? 0xFF909090u : 0xFF000000u;
    });
}

class BloomPictureTest : public EngineEffectTest {
protected:
    void SetUp() override {
        EngineEffectTest::SetUp();
        load("data/BloomEffect.fxo");
        texture = linesAndSpotTexture(device);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(effect->SetTexture("tex", texture), D3D_OK);
        ASSERT_EQ(effect->SetMatrix("worldViewProjection", &kIdentity), D3D_OK);
        ASSERT_EQ(effect->SetFloat("power", 3.5f), D3D_OK);
        ASSERT_EQ(effect->SetFloat("alpha", 1.0f), D3D_OK);
    }
    void TearDown() override {
        if (texture != nullptr) texture->Release();
        EngineEffectTest::TearDown();
    }

    // Pass 0 with the glow's standard deviation `spread` in texels; the screen's red channel.
    std::vector<int> bloomWithSpread(float spread) {
        const float right = -1.0f + 2.0f * kPictureSize / kWidth, bottom = 1.0f - 2.0f * kPictureSize / kHeight;
        const QuadVertex picture[6] = {{-1, bottom, 0, 0, 1}, {-1, 1, 0, 0, 0},     {right, 1, 0, 1, 0},
                                       {right, 1, 0, 1, 0},   {right, bottom, 0, 1, 1}, {-1, bottom, 0, 0, 1}};
        EXPECT_EQ(effect->SetFloat("radius", spread / (0.4f * kPictureSize)), D3D_OK);
        EXPECT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        drawInPass("BloomEffect", 0, D3DFVF_XYZ | D3DFVF_TEX1, picture);
        std::vector<int> reds;
        for (uint32_t colour : backBuffer()) reds.push_back(red(colour));
        return reds;
    }

    IDirect3DTexture9* texture = nullptr;
};

// At a small radius the picture stays as sharp as it is: the line and the band's edge keep
// within a pixel of where they are, while the white square gains a halo.
TEST_F(BloomPictureTest, SmallRadiusKeepsLinesAndEdgesAndGlowsAroundTheBrightSpot) {
    const std::vector<int> reds = bloomWithSpread(2.0f);
    const auto at = [&](int x, int y) { return reds[size_t(y) * kWidth + x]; };
    for (int x = 0; x < 40; ++x) {
        if (std::abs(x - kLineColumn) <= 1) continue;
        EXPECT_EQ(at(x, 8), 0) << "beside the line at " << x;
    }
    EXPECT_NEAR(at(kLineColumn, 8), 0x80, 3);
    for (int y = 90; y < kPictureSize; ++y) {
        if (std::abs(y - kBandRow) <= 1) continue;
        EXPECT_NEAR(at(100, y), y < kBandRow ? 0 : 0x90, 2) << "across the band's edge at " << y;
    }
    EXPECT_EQ(at(64, 64), 255);
    for (int d : {0, 1}) {
        EXPECT_GT(at(kSpotEnd + d, 64), d == 0 ? 32 : 0) << "halo beside the square, " << d << " past it";
        EXPECT_GT(at(64, kSpotEnd + d), d == 0 ? 32 : 0) << "halo below the square, " << d << " past it";
    }
}

// At any radius the halo fades steadily away from the square, along a row and down a column:
// no gaps, copies or ripples (one step of rounding allowed).
TEST_F(BloomPictureTest, HaloFadesSteadilyAtEveryRadius) {
    for (float spread : {3.0f, 6.0f, 10.0f}) {
        SCOPED_TRACE(testing::Message() << "spread " << spread);
        const std::vector<int> reds = bloomWithSpread(spread);
        const auto at = [&](int x, int y) { return reds[size_t(y) * kWidth + x]; };
        EXPECT_GT(at(kSpotEnd + int(spread / 2), 64), 0) << "beside";
        EXPECT_GT(at(64, kSpotEnd + int(spread / 2)), 0) << "below";
        for (bool alongRow : {true, false}) {
            int previous = 255;
            for (int d = 0; d < std::min(2.0f * spread, 20.0f); ++d) {
                const int here = alongRow ? at(kSpotEnd + d, 64) : at(64, kSpotEnd + d);
                EXPECT_LE(here, previous + 1) << (alongRow ? "row" : "column") << " at " << d;
                previous = here;
            }
        }
    }
}

// Without reach pass 0 passes the image through unchanged. On a texture without a mip chain pass 0
// adds no glow; pass 1 unweights what pass 0 left (its colour weighted by alpha), adds the glow
// once and writes it opaque.
TEST_F(EngineEffectTest, BloomPassOneUnweightsAndAddsTheGlowOnce) {
    load("data/BloomEffect.fxo");
    ASSERT_EQ(effect->SetMatrix("worldViewProjection", &kIdentity), D3D_OK);
    ASSERT_EQ(effect->SetFloat("power", 2.0f), D3D_OK);
    const struct {
        UINT pass;
        float radius, alpha;
        bool mipChain;
        bool lit;  // 0.1 to the left of the square's centre and 0.1 above it
    } cases[] = {
        {0, 0.0f, 1.0f, false, false},
        {0, 0.0f, 1.0f, true, false},
        {0, 0.2f, 1.0f, false, false},
        {1, 0.0f, 0.5f, false, false},  // 0.5 weighted white is white again
        {1, 0.2f, 1.0f, false, true},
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
        EXPECT_EQ(screenAt(0.5, 0.5) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(red(screenAt(0.4, 0.5)) > 0, c.lit);
        EXPECT_EQ(red(screenAt(0.5, 0.4)) > 0, c.lit);
        texture->Release();
    }
}

// Pass 1 over a demo-wide picture, white left of column kEdge and black right of it, as pass 0
// leaves it at alpha 1. Right of the edge the output is the glow alone, a Gaussian's tail: its
// area over the full glow is the deviation / sqrt(2 pi), which must be 0.4 x radius in units of
// the picture's width, within a quarter, and grow with the radius; the halo never rises again
// (one step of rounding allowed), and at radius 0 the picture passes through.
TEST_F(EngineEffectTest, BloomPassOneGlowWidthFollowsTheRadius) {
    load("data/BloomEffect.fxo");
    constexpr int kEdge = kWidth / 2, kRow = kHeight / 2;
    IDirect3DTexture9* picture = nullptr;
    ASSERT_EQ(device->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &picture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(picture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < kWidth; ++x) row[x] = x < kEdge ? 0xFFFFFFFFu : 0xFF000000u;
    }
    ASSERT_EQ(picture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(effect->SetTexture("tex", picture), D3D_OK);
    ASSERT_EQ(effect->SetMatrix("worldViewProjection", &kIdentity), D3D_OK);
    ASSERT_EQ(effect->SetFloat("power", 2.0f), D3D_OK);
    ASSERT_EQ(effect->SetFloat("alpha", 1.0f), D3D_OK);

    double previousSpread = 0.0;
    for (float radius : {0.0f, 0.01f, 0.03f, 0.1f, 0.3f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        ASSERT_EQ(effect->SetFloat("radius", radius), D3D_OK);
        ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        drawInPass("BloomEffect", 1, D3DFVF_XYZ | D3DFVF_TEX1, kScreen);
        const std::vector<uint32_t> screen = backBuffer();
        const auto at = [&](int x) { return red(screen[size_t(kRow) * kWidth + x]); };
        EXPECT_EQ(at(0), 255);
        EXPECT_EQ(at(kEdge - 1), 255);
        double tail = 0.0;
        for (int x = kEdge; x < kWidth; ++x) {
            tail += at(x) / 255.0;
            if (x > kEdge) {
                EXPECT_LE(at(x), at(x - 1) + 1) << "at " << x - kEdge << " past the edge";
            }
        }
        const double spread = std::sqrt(2.0 * M_PI) * tail;
        const double wanted = 0.4 * radius * kWidth;
        if (radius == 0.0f) {
            EXPECT_EQ(tail, 0.0);
            continue;
        }
        EXPECT_NEAR(spread, wanted, 0.25 * wanted);
        EXPECT_GT(spread, previousSpread);
        previousSpread = spread;
    }
    picture->Release();
}

}  // namespace
