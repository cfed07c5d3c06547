// The engine's effects as the build compiled them: a lit quad through the lit-object effect and
// a bright square through the two bloom passes, read back from the screen.
#include "demo_support.h"

#include <d3dx9.h>

#include <cstring>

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

struct QuadVertex {
    float x, y, z, u, v;
};

TEST_F(EngineEffectTest, BloomPassesSpreadAlongRowsThenColumns) {
    load("data/BloomEffect.fxo");
    // 64 × 64 black with a white 4 × 4 square in the middle.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 64; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < 64; ++x) row[x] = (x >= 30 && x < 34 && y >= 30 && y < 34) ? 0xFFFFFFFF : 0xFF000000;
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(effect->SetTexture("tex", texture), D3D_OK);
    ASSERT_EQ(effect->SetMatrix("worldViewProjection", &kIdentity), D3D_OK);
    ASSERT_EQ(effect->SetFloat("power", 2.0f), D3D_OK);
    ASSERT_EQ(effect->SetFloat("alpha", 1.0f), D3D_OK);
    const QuadVertex screen[6] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0},
                                  {1, 1, 0, 1, 0},   {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};

    const struct {
        UINT pass;
        float radius;
        bool litBeside, litAbove;  // 0.1 to the left of the square's centre, 0.1 above it
    } cases[] = {{0, 0.0f, false, false}, {0, 0.2f, true, false}, {1, 0.2f, false, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        ASSERT_EQ(effect->SetFloat("radius", c.radius), D3D_OK);
        drawInPass("BloomEffect", c.pass, D3DFVF_XYZ | D3DFVF_TEX1, screen);
        EXPECT_GT(red(screenAt(0.5, 0.5)), 0) << "pass " << c.pass << " radius " << c.radius;
        EXPECT_EQ(red(screenAt(0.4, 0.5)) > 0, c.litBeside) << "pass " << c.pass << " radius " << c.radius;
        EXPECT_EQ(red(screenAt(0.5, 0.4)) > 0, c.litAbove) << "pass " << c.pass << " radius " << c.radius;
    }
    // Without reach the image passes through unchanged.
    ASSERT_EQ(effect->SetFloat("radius", 0.0f), D3D_OK);
    drawInPass("BloomEffect", 0, D3DFVF_XYZ | D3DFVF_TEX1, screen);
    EXPECT_EQ(screenAt(0.5, 0.5) & 0xFFFFFF, 0xFFFFFFu);
    texture->Release();
}

}  // namespace
