// Drawing: fixed-function quads, formats, blending, depth, culling, transforms, vertex
// input and shader bindings, read back from the device. OpenGL's pixel-centre rule holds
// (see d3d9_test_support.h), so quads with edges at ±1 and 0 cover whole pixels.
#include "d3d9_test_support.h"

#include <d3d9/gl_bindings.h>
#include <d3d9/gl_bridge.h>
#include <gl/gl_program.h>

#include <cstdlib>
#include <cstring>

namespace d3d9test {
namespace {

using DrawTest = DeviceTest;

// A GL program standing in for an effect pass.
class ProgramBinding : public d3d9gl::ShaderBinding {
public:
    // The device's GL context is made current before linking; a failed link leaves program at 0
    // and fails the test with the text linkProgram put in error.
    ProgramBinding(IDirect3DDevice9* device, const char* vertex, const char* fragment) {
        d3d9gl::makeCurrent(device);
        std::string error;
        program = gl::linkProgram(vertex, fragment, &error);
        EXPECT_NE(program, 0u) << error;
    }
    // GL ignores a delete of program 0, so a failed link is harmless here.
    ~ProgramBinding() override { glDeleteProgram(program); }
    // Each draw that consults the binding switches to this program through GlBindings, so quads
    // come out in the shader's colours rather than the fixed-function ones.
    void prepareDraw(d3d9gl::GlBindings& gl) override { gl.useProgram(program); }
    GLuint program = 0;
};

TEST_F(DrawTest, TexturedQuadAppearsUnflipped) {
    // Row 0: red, green; row 1: blue, white (bytes B, G, R, A).
    IDirect3DTexture9* texture = makeTexture(2, 2, D3DFMT_A8R8G8B8,
                                             {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255});
    device->SetTexture(0, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    drawTexturedQuad(-1, -1, 1, 1);
    // pixel reads back ARGB, so 0xFFFF0000 is red; each screen corner showing the texel of the
    // same corner proves that texture row 0 lands at the top and is not flipped.
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(kWidth - 1, 0), 0xFF00FF00u);
    EXPECT_EQ(pixel(0, kHeight - 1), 0xFF0000FFu);
    EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), 0xFFFFFFFFu);

    // The same quad in a top-left viewport lands in the top-left quarter.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // The viewport keeps the top-left origin at half the width and height; the full-screen quad
    // shrinks into it, so row kHeight/2 - 1 still shows blue while the first row and column past
    // it keep the black clear colour.
    const D3DVIEWPORT9 topLeft{0, 0, kWidth / 2, kHeight / 2, 0.0f, 1.0f};
    device->SetViewport(&topLeft);
    drawTexturedQuad(-1, -1, 1, 1);
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(0, kHeight / 2 - 1), 0xFF0000FFu);
    EXPECT_EQ(pixel(0, kHeight / 2), 0xFF000000u);
    EXPECT_EQ(pixel(kWidth / 2, 0), 0xFF000000u);
}

TEST_F(DrawTest, FormatsSampleWithTheirSwizzles) {
    struct Case {
        D3DFORMAT format;
        std::vector<uint8_t> bytes;
        uint32_t expected;
    };
    // A8R8G8B8 bytes go in B, G, R, A order, so 10 20 30 40 reads back as 0x40302010; the R32F
    // zero bytes give a red of 0.0f with the other channels filled as 1, hence 0xFF00FFFF.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0x40302010},
        {D3DFMT_X8R8G8B8, {0x10, 0x20, 0x30, 0x40}, 0xFF302010},  // alpha forced to 1
        {D3DFMT_A8, {0x7F}, 0x7F000000},                          // (0, 0, 0, a)
        {D3DFMT_L8, {0x7F}, 0xFF7F7F7F},                          // (l, l, l, 1)
        {D3DFMT_A8L8, {0x20, 0x90}, 0x90202020},                  // (l, l, l, a)
        {D3DFMT_R32F, {0, 0, 0, 0}, 0xFF00FFFF},                  // (r, 1, 1, 1), r = 0.0f
    };
    IDirect3DSurface9* target = useRenderTarget(0);
    // With depth off, each case's quad overwrites the previous one whatever depth is stored.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    for (const Case& c : cases) {
        // A fresh 1×1 texture per case makes every pixel of the quad sample its single texel.
        device->SetTexture(0, makeTexture(1, 1, c.format, c.bytes));
        drawTexturedQuad(-1, -1, 1, 1);
        EXPECT_EQ(surfacePixel(target, 3, 3), c.expected) << "format " << c.format;
    }
}

TEST_F(DrawTest, TextureFactorAlphaBlendsColourAndAlphaAlike) {
    IDirect3DSurface9* target = useRenderTarget(0);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // 0x80000000 is a factor with alpha 0x80 (128) and colour 0; only its alpha is read below.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80000000);

    // Textured: colour = texture, alpha = factor × texture alpha.
    ASSERT_EQ(device->ColorFill(target, nullptr, 0xFF0000FF), D3D_OK);
    device->SetTexture(0, makeTexture(1, 1, D3DFMT_A8R8G8B8, {0, 0, 255, 255}));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    // With a = 128/255: red 255·a = 128 (0x80), blue 255·(1 − a) = 127 (0x7F), alpha 128·128/255 +
    // 127 ≈ 191 (0xBF), giving 0xBF80007F; channelDistance allows 1 for rounding.
    drawTexturedQuad(-1, -1, 1, 1);
    // red 255·a + 0, blue 255·(1 − a), alpha a·a + 1·(1 − a) with a = 128/255.
    EXPECT_LE(channelDistance(surfacePixel(target, 5, 5), 0xBF80007F), 1u) << std::hex << surfacePixel(target, 5, 5);

    // Untextured with diffuse 0 and alpha = factor: the colour op, still reading the missing
    // texture, passes the diffuse colour on, so the quad darkens by the factor.
    ASSERT_EQ(device->ColorFill(target, nullptr, 0xFFFFFFFF), D3D_OK);
    device->SetTexture(0, nullptr);
    // ALPHAARG1 still reads D3DTA_TFACTOR from above, so alpha is now the factor alone.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // Factor alpha 0x7F makes a = 127/255; over the white fill each colour channel becomes 255·(1
    // − a) = 128 (0x80), and alpha a·a + (1 − a) comes to about 191, within 1 of 0xC0.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x7F000000);
    drawQuad(-1, -1, 1, 1, 0.0f, 0x00000000);
    EXPECT_LE(channelDistance(surfacePixel(target, 5, 5), 0xC0808080), 1u) << std::hex << surfacePixel(target, 5, 5);
}

TEST_F(DrawTest, DepthStatesDecideWhichQuadStays) {
    struct Case {
        DWORD zEnable, zWrite, zFunc;
        uint32_t expected;  // red near quad drawn first, then green far quad
    };
    // Red at z 0.2, then green at z 0.8, over depth cleared to 1.0. With LESSEQUAL, green fails
    // against 0.2 and red stays. With depth off or ALWAYS, green lands on top. With writes off,
    // red leaves 1.0 in the buffer, so 0.8 passes and green wins.
    const Case cases[] = {
        {D3DZB_TRUE, TRUE, D3DCMP_LESSEQUAL, 0xFFFF0000},
        {D3DZB_FALSE, TRUE, D3DCMP_LESSEQUAL, 0xFF00FF00},
        {D3DZB_TRUE, TRUE, D3DCMP_ALWAYS, 0xFF00FF00},
        {D3DZB_TRUE, FALSE, D3DCMP_LESSEQUAL, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        device->SetRenderState(D3DRS_ZENABLE, c.zEnable);
        device->SetRenderState(D3DRS_ZWRITEENABLE, c.zWrite);
        device->SetRenderState(D3DRS_ZFUNC, c.zFunc);
        // Colour and depth are cleared per case so no case sees the depth left by the one before.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        drawQuad(-1, -1, 1, 1, 0.2f, 0xFFFF0000);
        drawQuad(-1, -1, 1, 1, 0.8f, 0xFF00FF00);
        // &c - cases is the case's index in the table, printed on failure.
        EXPECT_EQ(pixel(9, 9), c.expected) << "case " << (&c - cases);
    }
}

TEST_F(DrawTest, CullingFollowsWindingOnScreen) {
    struct Case {
        DWORD cull;
        bool clockwise;
        bool drawn;
    };
    // CW culls clockwise triangles, CCW counter-clockwise ones and NONE neither, so drawn is false
    // only when the mode matches the winding.
    const Case cases[] = {
        {D3DCULL_NONE, true, true}, {D3DCULL_NONE, false, true}, {D3DCULL_CW, true, false},
        {D3DCULL_CW, false, true},  {D3DCULL_CCW, true, true},   {D3DCULL_CCW, false, false},
    };
    // Bottom-left, top-left, top-right: clockwise as seen with y down.
    const ColoredVertex cw[3] = {{-1, -1, 0, 0xFFFFFFFF}, {-1, 1, 0, 0xFFFFFFFF}, {1, 1, 0, 0xFFFFFFFF}};
    // Swapping the last two vertices keeps the same triangle but reverses its winding.
    const ColoredVertex ccw[3] = {cw[0], cw[2], cw[1]};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    for (const Case& c : cases) {
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, c.clockwise ? cw : ccw, sizeof(ColoredVertex));
        // Pixel (2, 2) lies near the top-left corner, inside the triangle covering the upper-left
        // half of the screen.
        EXPECT_EQ(pixel(2, 2), c.drawn ? 0xFFFFFFFFu : 0xFF000000u) << "case " << (&c - cases);
    }
}

TEST_F(DrawTest, TransformsComposeAsRowVectorsWorldViewProjection) {
    D3DMATRIX world{}, projection{};
    world._11 = world._22 = world._33 = world._44 = 1.0f;
    // With row vectors, v·M puts the translation in the fourth row, and _41 is its x.
    world._41 = 1.0f;  // translate x by 1
    projection._11 = 0.5f;
    projection._22 = projection._33 = projection._44 = 1.0f;
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // Clip x 0 and 0.5 fall at half and three quarters of the width, which the four probes
    // bracket. Applied the other way round, projection before world would halve x to -0.5..0 first
    // and then move it to 0.5..1, landing in the right quarter instead.
    drawQuad(-1, -1, 0, 1, 0.5f, 0xFFFFFFFF);
    // x from -1..0, moved to 0..1, then halved to 0..0.5: columns 32 to 47.
    EXPECT_EQ(pixel(31, 5), 0xFF000000u);
    EXPECT_EQ(pixel(32, 5), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(47, 5), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(48, 5), 0xFF000000u);
}

TEST_F(DrawTest, DiffuseBytesAreBlueGreenRedAlpha) {
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // A D3DCOLOR passed as the vertex colour reads back unchanged as ARGB.
    drawQuad(-1, -1, 1, 1, 0.0f, 0xFF102030);
    EXPECT_EQ(pixel(1, 1), 0xFF102030u);

    // The same through a declaration and a vertex buffer, from raw bytes.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    keep(declaration);
    // The hypotenuse x + y = 2 passes through the corner (1, 1), so the triangle covers the whole
    // -1..1 square.
    const float corners[3][3] = {{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}};  // one triangle over the viewport
    IDirect3DVertexBuffer9* vb = nullptr;
    // 16 bytes a vertex: a 12-byte FLOAT3 position at offset 0 and 4 colour bytes at offset 12, as
    // the elements declare.
    ASSERT_EQ(device->CreateVertexBuffer(3 * 16, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    keep(vb);
    uint8_t* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, reinterpret_cast<void**>(&data), 0), D3D_OK);
    for (int i = 0; i < 3; ++i) {
        std::memcpy(data + 16 * i, corners[i], 12);
        // These memory bytes, B, G, R, A, form the little-endian DWORD 0xFF405060, the value
        // expected at the end.
        const uint8_t bgra[4] = {0x60, 0x50, 0x40, 0xFF};
        std::memcpy(data + 16 * i + 12, bgra, 4);
    }
    vb->Unlock();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(device->SetVertexDeclaration(declaration), D3D_OK);
    // Starting at 1 means a GetFVF that leaves fvf untouched cannot pass the check.
    DWORD fvf = 1;
    device->GetFVF(&fvf);
    EXPECT_EQ(fvf, 0u);  // a declaration replaces the FVF
    ASSERT_EQ(device->SetStreamSource(0, vb, 0, 16), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_EQ(pixel(1, 1), 0xFF405060u);
}

TEST_F(DrawTest, DrawPrimitiveUpResetsStreamZero) {
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(6 * 16, 0, 0, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
    keep(vb);
    ASSERT_EQ(device->SetStreamSource(0, vb, 0, 16), D3D_OK);
    EXPECT_EQ(layer::streamSource(device, 0), vb);
    drawQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(layer::streamSource(device, 0), nullptr);
    // The user-pointer draw left stream 0 empty, so a buffer draw has no vertices and fails, while
    // zero primitives succeeds without reading any.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK);  // nothing to draw
}

// Buffer and user-pointer draws of one vertex format, alternating: each reads its own vertices.
TEST_F(DrawTest, BufferAndUserPointerDrawsAlternate) {
    const ColoredVertex left[6] = {{-1, -1, 0, 0xFF00FF00}, {-1, 1, 0, 0xFF00FF00}, {0, 1, 0, 0xFF00FF00},
                                   {0, 1, 0, 0xFF00FF00},   {0, -1, 0, 0xFF00FF00}, {-1, -1, 0, 0xFF00FF00}};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof left, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    keep(vb);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, left, sizeof left);
    vb->Unlock();

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    drawQuad(-1, -1, 1, 1, 0.0f, 0xFFFF0000);  // red everywhere
    // Set again because the drawQuad just before cleared stream 0, as the previous test checks.
    ASSERT_EQ(device->SetStreamSource(0, vb, 0, sizeof(ColoredVertex)), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);  // green left half
    drawQuad(0.5f, -1, 1, 1, 0.0f, 0xFF0000FF);                          // blue right quarter
    EXPECT_EQ(pixel(1, 1), 0xFF00FF00u);
    // Just right of the middle stays red, so the buffer draw covered only the left half; the far
    // right turns blue, so the user-pointer draw read its own vertices and not the buffer still
    // bound.
    EXPECT_EQ(pixel(kWidth / 2 + 1, 1), 0xFFFF0000u);
    EXPECT_EQ(pixel(kWidth - 2, 1), 0xFF0000FFu);
}

TEST_F(DrawTest, IndexedDrawsHonourBaseVertexAndStartIndex) {
    // Vertices 0..3: a green quad; 4..7: a red one. Indices start with three unused ones.
    const ColoredVertex vertices[8] = {
        {-1, -1, 0, 0xFF00FF00}, {-1, 1, 0, 0xFF00FF00}, {1, 1, 0, 0xFF00FF00}, {1, -1, 0, 0xFF00FF00},
        {-1, -1, 0, 0xFFFF0000}, {-1, 1, 0, 0xFFFF0000}, {1, 1, 0, 0xFFFF0000}, {1, -1, 0, 0xFFFF0000},
    };
    // Read from start index 3, these form triangles 0 1 2 and 2 3 0. If startIndex were ignored,
    // the leading 7s would make a degenerate 7 7 7 and only the upper-left triangle 0 1 2, leaving
    // the bottom-right probe black.
    const uint32_t indices[9] = {7, 7, 7, 0, 1, 2, 2, 3, 0};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof vertices, D3DUSAGE_DYNAMIC, 0, D3DPOOL_SYSTEMMEM, &vb, nullptr), D3D_OK);
    keep(vb);
    void* data = nullptr;
    vb->Lock(0, 0, &data, D3DLOCK_DISCARD);
    std::memcpy(data, vertices, sizeof vertices);
    vb->Unlock();
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetStreamSource(0, vb, 0, sizeof(ColoredVertex));

    for (D3DFORMAT format : {D3DFMT_INDEX16, D3DFMT_INDEX32}) {
        const UINT size = format == D3DFMT_INDEX16 ? 2 : 4;
        IDirect3DIndexBuffer9* ib = nullptr;
        ASSERT_EQ(device->CreateIndexBuffer(9 * size, D3DUSAGE_DYNAMIC, format, D3DPOOL_SYSTEMMEM, &ib, nullptr),
                  D3D_OK);
        keep(ib);
        ib->Lock(0, 0, &data, D3DLOCK_DISCARD);
        for (int i = 0; i < 9; ++i) {
            // Index values are at most 7, so narrowing to 16 bits loses nothing.
            if (size == 2)
                static_cast<uint16_t*>(data)[i] = uint16_t(indices[i]);
            else
                static_cast<uint32_t*>(data)[i] = indices[i];
        }
        ib->Unlock();
        device->SetIndices(ib);
        for (INT base : {0, 4}) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
            // Base vertex, minimum index 0, 4 vertices, start index 3 and 2 triangles; base 4 adds
            // 4 to each index, so 2 3 0 becomes 6 7 4 from the red quad, and the bottom-right
            // probe lies in that triangle.
            ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, base, 0, 4, 3, 2), D3D_OK);
            EXPECT_EQ(pixel(kWidth - 2, kHeight - 2), base == 0 ? 0xFF00FF00u : 0xFFFF0000u)
                << "index size " << size << ", base " << base;
        }
    }
}

TEST_F(DrawTest, ShaderBindingWritesEveryRenderTarget) {
    IDirect3DSurface9* first = useRenderTarget(0);
    // Two targets at once: the fragment shader's COLOR0 goes to the first and COLOR1 to the
    // second.
    IDirect3DSurface9* second = useRenderTarget(1);
    ProgramBinding binding(device,
                           "#version 450 core\n"
                           "layout(location = 0) in vec3 POSITION0;\n"
                           "void main() { gl_Position = vec4(POSITION0, 1.0); }\n",
                           "#version 450 core\n"
                           "layout(location = 0) out vec4 COLOR0;\n"
                           "layout(location = 1) out vec4 COLOR1;\n"
                           "void main() { COLOR0 = vec4(1, 0, 0, 1); COLOR1 = vec4(0, 0, 1, 0.5); }\n");
    d3d9gl::setShaderBinding(device, &binding);
    EXPECT_EQ(d3d9gl::currentShaderBinding(device), &binding);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    drawQuad(-1, -1, 1, 1, 0.0f, 0xFFFFFFFF);  // fixed function would draw white
    EXPECT_EQ(surfacePixel(first, 4, 4), 0xFFFF0000u);
    // (0, 0, 1, 0.5) gives alpha 127.5, so 0x800000FF is allowed a distance of 1.
    EXPECT_LE(channelDistance(surfacePixel(second, 4, 4), 0x800000FF), 1u);

    // A null binding returns to fixed function, so the same white quad comes out white again.
    d3d9gl::setShaderBinding(device, nullptr);
    drawQuad(-1, -1, 1, 1, 0.0f, 0xFFFFFFFF);
    EXPECT_EQ(surfacePixel(first, 4, 4), 0xFFFFFFFFu);
}

TEST_F(DrawTest, RenderTargetSampledWhileBoundDoesNotFail) {
    IDirect3DSurface9* target = useRenderTarget(0);
    IDirect3DBaseTexture9* texture = nullptr;
    IDirect3DTexture9* owner = nullptr;
    ASSERT_EQ(device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &owner, nullptr),
              D3D_OK);
    keep(owner);
    texture = owner;
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(owner->GetSurfaceLevel(0, &level), D3D_OK);
    keep(level);
    // The texture's level 0 becomes render target 2 while the same texture is bound to stage 0;
    // neither the draw nor the clear after it may fail.
    ASSERT_EQ(device->SetRenderTarget(2, level), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);  // render target 2 and texture 0 at once
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    drawTexturedQuad(-1, -1, 1, 1);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF010101, 1.0f, 0), D3D_OK);
    // A clear with no rectangles fills target 0 as well, so the readback shows the clear colour.
    EXPECT_EQ(surfacePixel(target, 0, 0), 0xFF010101u);

    // glTextureName maps a Direct3D texture to its GL name and null to 0; GL_TEXTURE_TARGET, read
    // through direct state access, confirms a plain 2D texture.
    const GLuint name = d3d9gl::glTextureName(texture);
    EXPECT_NE(name, 0u);
    GLint glTarget = 0;
    glGetTextureParameteriv(name, GL_TEXTURE_TARGET, &glTarget);
    EXPECT_EQ(glTarget, GL_TEXTURE_2D);
    EXPECT_EQ(d3d9gl::glTextureName(nullptr), 0u);
}

TEST_F(DrawTest, DeclarationInputsExpandAsDirect3DDoes) {
    // The engine's 80-byte vertex.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},  {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},  {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 36, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1}, {0, 44, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 2},
        {0, 56, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 3}, {0, 68, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
        {0, 72, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
        {0, 76, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 1}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    keep(declaration);
    UINT count = 0;
    ASSERT_EQ(declaration->GetDeclaration(nullptr, &count), D3D_OK);
    // Ten elements plus D3DDECL_END give 11; the last element ends at 76 + 4 = 80 bytes, the
    // vertex size.
    EXPECT_EQ(count, 11u);

    // Zero-filled, so the normal, texture coordinates, second blend indices and the position's z
    // all read 0; only x and y, 8 bytes, are copied.
    uint8_t vertices[3][80] = {};
    const float corners[3][2] = {{-1, -1}, {-1, 3}, {3, -1}};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(vertices[i], corners[i], 8);
        const uint8_t bgra[4] = {0x30, 0x00, 0x00, 0x00};  // blue byte first
        std::memcpy(vertices[i] + 24, bgra, 4);
        // FLOAT1 expands to (0.25, 0, 0, 1), so R = 0.25 and G = 0 + 1·0.25 = 0.25, both 63.75
        // rounding to 0x40.
        const float weight = 0.25f;
        std::memcpy(vertices[i] + 68, &weight, 4);
        // UBYTE4 arrives unnormalised, so z is 200.0, and the shader's division by 255 gives back
        // 200, or 0xC8.
        const uint8_t blendIndices[4] = {1, 2, 200, 4};
        std::memcpy(vertices[i] + 72, blendIndices, 4);
    }
    // R = weight.x, G = weight.y + weight.w / 4 (expansion (x, 0, 0, 1)), B = index z (an
    // unnormalised integer), A = colour blue.
    ProgramBinding binding(device,
                           "#version 450 core\n"
                           "layout(location = 0) in vec3 POSITION0;\n"
                           "layout(location = 2) in vec4 COLOR0;\n"
                           "layout(location = 13) in vec4 BLENDWEIGHT0;\n"
                           "layout(location = 14) in vec4 BLENDINDICES0;\n"
                           "out vec4 value;\n"
                           "void main() {\n"
                           "  gl_Position = vec4(POSITION0, 1.0);\n"
                           "  value = vec4(BLENDWEIGHT0.x, BLENDWEIGHT0.y + BLENDWEIGHT0.w * 0.25,\n"
                           "               BLENDINDICES0.z / 255.0, COLOR0.b);\n"
                           "}\n",
                           "#version 450 core\n"
                           "in vec4 value;\n"
                           "layout(location = 0) out vec4 COLOR0;\n"
                           "void main() { COLOR0 = value; }\n");
    IDirect3DSurface9* target = useRenderTarget(0);
    d3d9gl::setShaderBinding(device, &binding);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetVertexDeclaration(declaration);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 80), D3D_OK);
    // Expected ARGB 0x304040C8: alpha 0x30 from the colour's blue byte, red and green 0x40 from
    // the weight, blue 0xC8 from the index.
    EXPECT_LE(channelDistance(surfacePixel(target, 6, 6), 0x304040C8), 1u) << std::hex << surfacePixel(target, 6, 6);
    // Clearing the binding keeps the stack-local ProgramBinding from staying attached to the
    // device after it is destroyed.
    d3d9gl::setShaderBinding(device, nullptr);
}

}  // namespace
}  // namespace d3d9test
