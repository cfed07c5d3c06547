// Drawing through effect passes on the real device, read back from the back buffer and targets.
#include "d3dx9_test_support.h"

#include <d3d9/gl_bindings.h>
#include <d3d9/gl_bridge.h>
#include <d3dx9/effect/effect_binding.h>
#include <gl/gl_program.h>

#include <cstring>

namespace {

using d3dx9test::DeviceTest;
using d3dx9test::kHeight;
using d3dx9test::kWidth;

// Matrices go up as stored; `M * v` is the row-vector product v · M the program means.
const char* const kEffect = R"(float4x4 worldViewProjection;
float4 tint = {1, 0, 0, 1};
float4 second = {0, 1, 0, 1};
texture tex { MinFilter = Point; MagFilter = Point; AddressU = Clamp; AddressV = Clamp; };

technique Flat { pass p0 { VertexShader = vs; PixelShader = solid; ZEnable = false; } }
technique Two { pass p0 { VertexShader = vs; PixelShader = two; ZEnable = false; } }
technique Textured { pass p0 { VertexShader = vs; PixelShader = textured; ZEnable = false; } }

glsl {
    varying vec2 uv;
    void vs() { gl_Position = worldViewProjection * POSITION0; uv = TEXCOORD0.xy; }
    void solid() { COLOR0 = tint; }
    void two() { COLOR0 = tint; COLOR1 = second; }
    void textured() { COLOR0 = texture(tex, uv); }
}
)";

struct Vertex {
    float x, y, z, u, v;
};

const D3DXMATRIX kIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

D3DXMATRIX translation(float x, float y) { return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1); }

class EffectDrawTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        effect = compile(kEffect);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->SetMatrix("worldViewProjection", &kIdentity), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        clear();
    }
    void TearDown() override {
        if (effect != nullptr) effect->Release();
        DeviceTest::TearDown();
    }

    void clear() { ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK); }

    // The clip rectangle [x0, x1] × [y0, y1]; v = 0 at the top edge.
    void drawQuad(float x0, float y0, float x1, float y1) {
        const Vertex v[6] = {{x0, y0, 0, 0, 1}, {x0, y1, 0, 0, 0}, {x1, y1, 0, 1, 0},
                             {x1, y1, 0, 1, 0}, {x1, y0, 0, 1, 1}, {x0, y0, 0, 0, 1}};
        ASSERT_EQ(device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(Vertex)), D3D_OK);
    }

    void drawInPass(const char* technique, float x0, float y0, float x1, float y1) {
        UINT passes = 0;
        ASSERT_EQ(effect->SetTechnique(technique), D3D_OK);
        ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
        ASSERT_EQ(effect->BeginPass(0), D3D_OK);
        drawQuad(x0, y0, x1, y1);
        ASSERT_EQ(effect->EndPass(), D3D_OK);
        ASSERT_EQ(effect->End(), D3D_OK);
    }

    ID3DXEffect* effect = nullptr;
};

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

// A one-texel managed texture of colour 0xAARRGGBB.
IDirect3DTexture9* solidTexture(IDirect3DDevice9* device, uint32_t argb) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    std::memcpy(locked.pBits, &argb, 4);  // little-endian: bytes B, G, R, A
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    return texture;
}

TEST_F(EffectDrawTest, PixelShaderColourReachesTheScreen) {
    drawInPass("Flat", -1, -1, 0, 1);
    EXPECT_EQ(pixel(8, 16), kRed);
    EXPECT_EQ(pixel(kWidth - 8, 16) & 0xFFFFFF, 0u);
}

TEST_F(EffectDrawTest, TranslationMovesTheQuadAsRowVectorsMean) {
    // A quad over the left half, bottom half; translated right by half the screen and up.
    const struct {
        D3DXMATRIX matrix;
        UINT litX, litY, darkX, darkY;
    } cases[] = {
        {kIdentity, 8, 24, 40, 24},
        {translation(1.0f, 0.0f), 40, 24, 8, 24},
        {translation(0.0f, 1.0f), 8, 8, 8, 24},
    };
    for (const auto& c : cases) {
        clear();
        ASSERT_EQ(effect->SetMatrix("worldViewProjection", &c.matrix), D3D_OK);
        drawInPass("Flat", -1, -1, 0, 0);
        EXPECT_EQ(pixel(c.litX, c.litY), kRed) << c.litX << "," << c.litY;
        EXPECT_EQ(pixel(c.darkX, c.darkY) & 0xFFFFFF, 0u) << c.darkX << "," << c.darkY;
    }
}

TEST_F(EffectDrawTest, ValuesSetInsideAPassWaitForCommitChanges) {
    UINT passes = 0;
    ASSERT_EQ(effect->SetTechnique("Flat"), D3D_OK);
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    const D3DXVECTOR4 green(0, 1, 0, 1);
    ASSERT_EQ(effect->SetVector("tint", &green), D3D_OK);
    drawQuad(-1, -1, 0, 1);
    EXPECT_EQ(pixel(8, 16), kRed);
    ASSERT_EQ(effect->CommitChanges(), D3D_OK);
    drawQuad(-1, -1, 0, 1);
    EXPECT_EQ(pixel(8, 16), kGreen);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);

    // The value belongs to the effect: the next Begin draws with it.
    clear();
    drawInPass("Flat", -1, -1, 0, 1);
    EXPECT_EQ(pixel(8, 16), kGreen);
}

// Each program remembers what it last received: a value changed while another program drew
// still reaches it, and a commit without changes sends nothing.
TEST_F(EffectDrawTest, CommitsSendOnlyWhatTheProgramHasNotReceived) {
    const D3DXVECTOR4 red(1, 0, 0, 1), green(0, 1, 0, 1);
    ASSERT_EQ(effect->SetVector("tint", &red), D3D_OK);
    drawInPass("Flat", -1, -1, 1, 1);
    EXPECT_EQ(pixel(8, 16), kRed);
    ASSERT_EQ(effect->SetVector("tint", &green), D3D_OK);
    drawInPass("Two", -1, -1, 1, 1);
    EXPECT_EQ(pixel(8, 16), kGreen);
    drawInPass("Flat", -1, -1, 1, 1);  // Flat's program last received red
    EXPECT_EQ(pixel(8, 16), kGreen);

    ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    const auto* binding = static_cast<const d3dx::EffectBinding*>(d3d9gl::currentShaderBinding(device));
    const uint64_t sent = binding->uniformCounts().sent;
    ASSERT_EQ(effect->CommitChanges(), D3D_OK);
    EXPECT_EQ(binding->uniformCounts().sent, sent);
    ASSERT_EQ(effect->SetVector("tint", &red), D3D_OK);
    ASSERT_EQ(effect->CommitChanges(), D3D_OK);
    EXPECT_EQ(binding->uniformCounts().sent, sent + 1);
    drawQuad(-1, -1, 1, 1);
    EXPECT_EQ(pixel(8, 16), kRed);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
}

TEST_F(EffectDrawTest, Color1ReachesRenderTarget1) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(1, surface), D3D_OK);
    drawInPass("Two", -1, -1, 0, 1);
    ASSERT_EQ(device->SetRenderTarget(1, nullptr), D3D_OK);

    UINT w = 0, h = 0;
    const std::vector<uint32_t> second = layer::readSurface(surface, &w, &h);
    ASSERT_EQ(w, kWidth);
    EXPECT_EQ(second.at(16 * w + 8), kGreen);
    EXPECT_EQ(pixel(8, 16), kRed);
    surface->Release();
    target->Release();
}

TEST_F(EffectDrawTest, TextureParametersAreSampled) {
    // 2 × 1: red on the left, green on the right (bytes B, G, R, A).
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const uint8_t texels[8] = {0, 0, 255, 255, 0, 255, 0, 255};
    std::memcpy(locked.pBits, texels, sizeof texels);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(effect->SetTexture("tex", texture), D3D_OK);

    drawInPass("Textured", -1, -1, 1, 1);
    EXPECT_EQ(pixel(8, 16), kRed);
    EXPECT_EQ(pixel(kWidth - 8, 16), kGreen);

    ASSERT_EQ(effect->SetTexture("tex", nullptr), D3D_OK);
    clear();
    drawInPass("Textured", -1, -1, 1, 1);
    EXPECT_EQ(pixel(8, 16) & 0xFFFFFF, 0u);
    texture->Release();
}

// A texture the effect makes from "tex": level 0 the brighter of each pair of texels across, level 1
// their average. It is made again when its source is written or replaced, and is no texture
// without one.
TEST_F(EffectDrawTest, DerivedTexturesFollowTheirSource) {
    const char* const kDerived = R"(int level = 0;
texture tex;
texture halved { Source = tex; Reduce = brighterOfTwo; MinFilter = Point; MagFilter = Point; MipFilter = Point; };
technique Show { pass p0 { VertexShader = vs; PixelShader = show; ZEnable = false; } }
glsl {
    varying vec2 uv;
    void vs() { gl_Position = POSITION0; uv = TEXCOORD0.xy; }
    vec4 brighterOfTwo(ivec2 texel) {
        return max(texelFetch(tex, ivec2(2 * texel.x, texel.y), 0), texelFetch(tex, ivec2(2 * texel.x + 1, texel.y), 0));
    }
    void show() { COLOR0 = textureLod(halved, uv, float(level)); }
}
)";
    ID3DXEffect* derived = compile(kDerived);
    ASSERT_NE(derived, nullptr);
    // 4 x 1: black, red, black, black.
    IDirect3DTexture9* source = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &source, nullptr), D3D_OK);
    const auto paint = [&](uint32_t third) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(source->LockRect(0, &locked, nullptr, 0), D3D_OK);
        const uint32_t texels[4] = {0xFF000000, kRed, third, 0xFF000000};
        std::memcpy(locked.pBits, texels, sizeof texels);
        ASSERT_EQ(source->UnlockRect(0), D3D_OK);
    };
    paint(0xFF000000);
    const auto show = [&](IDirect3DTexture9* texture, int level) {
        ASSERT_EQ(derived->SetTexture("tex", texture), D3D_OK);
        ASSERT_EQ(derived->SetInt("level", level), D3D_OK);
        clear();
        UINT passes = 0;
        ASSERT_EQ(derived->Begin(&passes, 0), D3D_OK);
        ASSERT_EQ(derived->BeginPass(0), D3D_OK);
        drawQuad(-1, -1, 1, 1);
        ASSERT_EQ(derived->EndPass(), D3D_OK);
        ASSERT_EQ(derived->End(), D3D_OK);
    };
    const auto redAt = [&](int x) { return int((pixel(x, 16) >> 16) & 0xFF); };
    const auto greenAt = [&](int x) { return int((pixel(x, 16) >> 8) & 0xFF); };

    show(source, 0);
    EXPECT_EQ(pixel(8, 16), kRed);
    EXPECT_EQ(pixel(kWidth - 8, 16) & 0xFFFFFF, 0u);
    show(source, 1);
    EXPECT_NEAR(redAt(8), 128, 1);
    EXPECT_NEAR(redAt(kWidth - 8), 128, 1);

    paint(kGreen);
    show(source, 0);
    EXPECT_EQ(pixel(kWidth - 8, 16), kGreen);
    IDirect3DTexture9* green = solidTexture(device, kGreen);
    show(green, 0);
    EXPECT_EQ(greenAt(8), 255);
    EXPECT_EQ(redAt(8), 0);
    show(nullptr, 0);
    EXPECT_EQ(pixel(8, 16) & 0xFFFFFF, 0u);

    green->Release();
    source->Release();
    derived->Release();
}

TEST_F(EffectDrawTest, MeshSubsetsDrawTheirOwnFaces) {
    // Two clip-space quads: attribute 1 on the left, attribute 0 on the right.
    ID3DXMesh* mesh = nullptr;
    const std::string path = d3dx9test::dataPath("d3dx9_subsets.x");
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(D3DXLoadMeshFromXW(wide.c_str(), 0, device, nullptr, nullptr, nullptr, nullptr, &mesh), D3D_OK);
    // Default culling (counter-clockwise on screen): the file's clockwise faces must stay visible.
    ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect->SetTechnique("Flat"), D3D_OK);
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    ASSERT_EQ(mesh->DrawSubset(1), D3D_OK);
    ASSERT_EQ(mesh->DrawSubset(7), D3D_OK);  // no such faces: nothing drawn
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
    EXPECT_EQ(pixel(8, 16), kRed);
    EXPECT_EQ(pixel(kWidth - 8, 16) & 0xFFFFFF, 0u);
    mesh->Release();
}

// Draws with whatever texture the device has bound at `unit`.
class UnitProbe : public d3d9gl::ShaderBinding {
public:
    UnitProbe(IDirect3DDevice9* device, int unit) {
        d3d9gl::makeCurrent(device);
        const std::string fragment = "#version 450 core\nlayout(binding = " + std::to_string(unit) +
                                     ") uniform sampler2D probe;\nlayout(location = 0) out vec4 COLOR0;\n"
                                     "void main() { COLOR0 = texture(probe, vec2(0.5)); }\n";
        std::string log;
        program_ = gl::linkProgram("#version 450 core\nlayout(location = 0) in vec4 POSITION0;\n"
                                   "void main() { gl_Position = POSITION0; }\n",
                                   fragment.c_str(), &log);
        EXPECT_NE(program_, 0u) << log;
    }
    ~UnitProbe() override { glDeleteProgram(program_); }
    void prepareDraw(d3d9gl::GlBindings& gl) override { gl.useProgram(program_); }

private:
    GLuint program_ = 0;
};

TEST_F(EffectDrawTest, EffectTexturesLeaveTheDeviceStagesAlone) {
    // Device stage 8 holds green; the effect samples red. Effect units must not displace it.
    IDirect3DTexture9* green = solidTexture(device, kGreen);
    IDirect3DTexture9* red = solidTexture(device, kRed);
    ASSERT_EQ(device->SetTexture(8, green), D3D_OK);
    ASSERT_EQ(effect->SetTexture("tex", red), D3D_OK);
    drawInPass("Textured", -1, -1, 1, 1);
    EXPECT_EQ(pixel(8, 16), kRed);

    UnitProbe probe(device, 8);
    d3d9gl::setShaderBinding(device, &probe);
    drawQuad(-1, -1, 1, 1);
    d3d9gl::setShaderBinding(device, nullptr);
    EXPECT_EQ(pixel(8, 16), kGreen);
    ASSERT_EQ(device->SetTexture(8, nullptr), D3D_OK);
    ASSERT_EQ(effect->SetTexture("tex", nullptr), D3D_OK);
    green->Release();
    red->Release();
}

TEST_F(EffectDrawTest, DeletedTexturesLeaveNoStaleBindingOnRecord) {
    // GL unbinds a texture it deletes and may give its name to the next one: the device's
    // record must not claim the old binding, or the next bind of that name would be skipped.
    IDirect3DTexture9* texture = solidTexture(device, kRed);
    const GLuint name = d3d9gl::glTextureName(texture);
    ASSERT_EQ(effect->SetTexture("tex", texture), D3D_OK);
    drawInPass("Textured", -1, -1, 1, 1);
    const GLuint unit = d3d9gl::kFirstEffectTextureUnit;
    d3d9gl::GlBindings& gl = d3d9gl::glBindings(device);
    // A bind of what the record holds is skipped; any other reaches GL.
    const auto bindReachesGl = [&] {
        const uint64_t issued = gl.counts().issued;
        gl.bindTexture(unit, name);
        return gl.counts().issued > issued;
    };
    ASSERT_FALSE(bindReachesGl());

    ASSERT_EQ(effect->SetTexture("tex", nullptr), D3D_OK);
    ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);  // commits the null texture: the effect lets go
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_TRUE(bindReachesGl());
}

TEST_F(EffectDrawTest, ReleasingAnEffectWhileAnotherHasBegunLeavesNoBindingBehind) {
    ID3DXEffect* first = compile(kEffect);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Begin(nullptr, 0), D3D_OK);
    ASSERT_EQ(first->BeginPass(0), D3D_OK);
    ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);  // saves the first effect's binding
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    first->Release();
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);  // the binding it saved is gone: fixed function
    EXPECT_EQ(d3d9gl::currentShaderBinding(device), nullptr);
    drawQuad(-1, -1, 1, 1);  // no DIFFUSE: white
    EXPECT_EQ(pixel(8, 16), 0xFFFFFFFFu);
}

}  // namespace
