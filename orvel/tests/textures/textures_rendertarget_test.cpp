// Render targets: switching in and out on index 0 and the other indices, clearing, misuse and
// creation failures, and several targets written by one draw.
#include "textures_support.h"

#include "demo/resourcehandler.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"

#include <d3dx9.h>
#include <layer/trace.h>

#include <algorithm>
#include <cstring>

using namespace orvel;
using textest::EngineTest;
using textest::kHeight;
using textest::kWidth;

namespace {

// Level zero of the target's texture is the surface that set binds, so comparing it with the
// device's current target shows whether the switch took place.
IDirect3DSurface9* levelZero(RenderTarget& target) {
    IDirect3DSurface9* surface = nullptr;
    target.getD3DInstance()->GetSurfaceLevel(0, &surface);
    surface->Release();  // the texture keeps it; only its identity is compared
    return surface;
}

// Reads the surface bound on an index and drops the reference the query added, leaving reference
// counts as they were; an index with nothing bound stays null.
IDirect3DSurface9* currentTarget(IDirect3DDevice9* device, DWORD index) {
    IDirect3DSurface9* surface = nullptr;
    device->GetRenderTarget(index, &surface);
    if (surface) surface->Release();
    return surface;
}

// The same for the depth-stencil surface.
IDirect3DSurface9* currentDepthStencil(IDirect3DDevice9* device) {
    IDirect3DSurface9* surface = nullptr;
    device->GetDepthStencilSurface(&surface);
    if (surface) surface->Release();
    return surface;
}

// Checks for a viewport at the origin with the given size and the full 0 to 1 depth range.
void expectViewport(IDirect3DDevice9* device, DWORD width, DWORD height) {
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Y, 0u);
    EXPECT_EQ(viewport.Width, width);
    EXPECT_EQ(viewport.Height, height);
    EXPECT_EQ(viewport.MinZ, 0.0f);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
}

// all_of is true on an empty range, so an empty read-back counts as a mismatch rather than a pass.
bool allPixels(const std::vector<uint32_t>& pixels, uint32_t value) {
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == value; });
}

}  // namespace

// On index 0, set binds the target's own colour and depth-stencil surfaces and a viewport of its
// size; restore must bring back the exact back buffer and depth-stencil surface that were bound
// before.
TEST_F(EngineTest, TargetOnIndexZeroTakesRenderingAndGivesItBack) {
    IDirect3DSurface9* backBuffer = currentTarget(device, 0);
    IDirect3DSurface9* depthStencil = currentDepthStencil(device);
    clearBuffers(255, 128, 128, 128);

    RenderTarget target(256, 128, D3DFMT_A8R8G8B8);
    target.set(0);
    EXPECT_EQ(currentTarget(device, 0), levelZero(target));
    EXPECT_NE(currentDepthStencil(device), depthStencil);
    expectViewport(device, 256, 128);
    clearBuffers(255, 255, 0, 0);

    target.restore();
    EXPECT_EQ(currentTarget(device, 0), backBuffer);
    EXPECT_EQ(currentDepthStencil(device), depthStencil);
    expectViewport(device, kWidth, kHeight);
    EXPECT_EQ(pixel(0, 0), 0xFF808080u);  // the target's clear stayed in the target

    // After restore, clears reach the back buffer again and leave the target's red untouched.
    clearBuffers(255, 0, 255, 0);
    EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), 0xFF00FF00u);
    EXPECT_TRUE(allPixels(surfacePixels(target.getD3DInstance()), 0xFFFF0000u));
}

// On any other index only the colour surface changes; the depth-stencil surface and the viewport
// stay in place throughout.
TEST_F(EngineTest, TargetOnAnotherIndexLeavesDepthStencilAndViewport) {
    IDirect3DSurface9* depthStencil = currentDepthStencil(device);
    RenderTarget target(kWidth, kHeight, D3DFMT_A8R8G8B8);
    target.set(2);
    EXPECT_EQ(currentTarget(device, 2), levelZero(target));
    EXPECT_EQ(currentDepthStencil(device), depthStencil);
    expectViewport(device, kWidth, kHeight);

    target.restore();
    EXPECT_EQ(currentTarget(device, 2), nullptr);  // empty before, empty again
    EXPECT_EQ(currentDepthStencil(device), depthStencil);
}

// Every object the device made holds a reference on it while the program holds one on the object.
TEST_F(EngineTest, DeletedTargetLeavesNoReferenceBehind) {
    // AddRef followed by Release returns the current reference count and leaves it unchanged.
    const auto deviceReferences = [&] {
        device->AddRef();
        return device->Release();
    };
    const ULONG before = deviceReferences();
    auto* target = new RenderTarget(64, 32, D3DFMT_A8R8G8B8);
    // Index 0 also swaps the depth-stencil surface and index 2 does not, so both paths of set and
    // restore run before the delete.
    for (DWORD index : {0u, 2u}) {
        target->set(index);
        target->restore();
    }
    delete target;
    EXPECT_EQ(deviceReferences(), before);
}

TEST_F(EngineTest, DefaultTargetHasTheDefaultViewportsSize) {
    RenderTarget target;
    EXPECT_EQ(target.getWidth(), kWidth);
    EXPECT_EQ(target.getHeight(), kHeight);
    EXPECT_EQ(target.getFormat(), D3DFMT_A8R8G8B8);
}

// The clear colour is given as alpha, red, green, blue, so 10, 20 and 30 read back as 0x0A, 0x14
// and 0x1E; clear then zeroes alpha as well as colour.
TEST_F(EngineTest, ClearMakesEveryByteZero) {
    RenderTarget target(64, 32, D3DFMT_A8R8G8B8);
    target.set(0);
    clearBuffers(255, 10, 20, 30);
    target.restore();
    ASSERT_TRUE(allPixels(surfacePixels(target.getD3DInstance()), 0xFF0A141Eu));
    target.clear();
    EXPECT_TRUE(allPixels(surfacePixels(target.getD3DInstance()), 0u));
}

// A restore without a set reports a single assertion and makes no device call.
TEST_F(EngineTest, TargetMisuseIsReportedAndGoesOn) {
    RenderTarget target(64, 32, D3DFMT_A8R8G8B8);
    std::vector<std::string> calls;
    textest::Output output = textest::outputOf([&] { calls = textest::traceOf([&] { target.restore(); }); });
    EXPECT_TRUE(output.reported("RenderTarget::restore - RenderTarget not active."));
    EXPECT_EQ(output.assertions, 1);
    EXPECT_TRUE(calls.empty());

    // Init on a target that already has a surface is reported and changes nothing: size and format
    // stay as constructed.
    output = textest::outputOf([&] { target.init(32, 32, D3DFMT_X8R8G8B8, true); });
    EXPECT_TRUE(output.reported("RenderTarget::init - RenderTarget already initialized."));
    EXPECT_EQ(target.getWidth(), 64);
    EXPECT_EQ(target.getFormat(), D3DFMT_A8R8G8B8);

    // A second set switches again: its restore then puts back the target itself.
    target.set(0);
    // The trace shows the repeated set doing a full switch and saving the target itself as the
    // previous colour surface, so the restore below leaves the target bound on index 0.
    output = textest::outputOf([&] { calls = textest::traceOf([&] { target.set(0); }); });
    EXPECT_TRUE(output.reported("RenderTarget::set - RenderTarget already active."));
    EXPECT_EQ(calls, (std::vector<std::string>{"GetRenderTarget(0, ptr)", "SetRenderTarget(0, ptr)",
                                               "GetDepthStencilSurface(ptr)", "SetDepthStencilSurface(ptr)",
                                               "SetViewport(ptr)"}));
    target.restore();
    EXPECT_EQ(currentTarget(device, 0), levelZero(target));
}

TEST_F(EngineTest, TargetCreationFailuresAreReported) {
    // With texture creation failing, construction still completes and leaves no texture; a set on
    // that target is then reported rather than carried out.
    layer::injectFault("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    RenderTarget* withoutTexture = nullptr;
    textest::Output output = textest::outputOf([&] { withoutTexture = new RenderTarget(64, 32, D3DFMT_A8R8G8B8); });
    EXPECT_EQ(output.failedCalls, (std::vector<std::string>{
                                      "device->CreateTexture ( width, height, 1, D3DUSAGE_RENDERTARGET, mFormat, "
                                      "D3DPOOL_DEFAULT, &mTexture, NULL )"}));
    EXPECT_EQ(withoutTexture->getD3DInstance(), nullptr);
    output = textest::outputOf([&] { withoutTexture->set(0); });
    EXPECT_TRUE(output.reported("RenderTarget::set - RenderTarget not initialized"));
    delete withoutTexture;

    layer::injectFault("GetSurfaceLevel", D3DERR_INVALIDCALL);
    layer::injectFault("CreateDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY);
    // Both failures show up in one construction, so a failed GetSurfaceLevel does not stop the
    // attempt to create the depth-stencil surface.
    output = textest::outputOf([&] { RenderTarget target(64, 32, D3DFMT_A8R8G8B8); });
    EXPECT_EQ(output.failedCalls,
              (std::vector<std::string>{"mTexture->GetSurfaceLevel( 0, &mRenderSurface )",
                                        "device->CreateDepthStencilSurface( width, height, D3DFMT_D24S8, "
                                        "D3DMULTISAMPLE_NONE, 0, TRUE, &mDepthStencil, NULL )"}));

    // Without its depth-stencil surface a target switches only its colour surface and the viewport.
    layer::injectFault("CreateDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY);
    // No depth-stencil calls appear, and restore makes no Get call because it reuses what set
    // saved.
    std::vector<std::string> calls;
    textest::outputOf([&] {
        RenderTarget target(64, 32, D3DFMT_A8R8G8B8);
        calls = textest::traceOf([&] { target.set(0); target.restore(); });
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"GetRenderTarget(0, ptr)", "SetRenderTarget(0, ptr)",
                                               "SetViewport(ptr)", "SetRenderTarget(0, ptr)", "SetViewport(ptr)"}));
}

// One untextured full-screen draw inside an effect pass whose shader writes a colour per output,
// as the post effects draw: each target set on its index receives its own colour.
TEST_F(EngineTest, EachRenderTargetIndexReceivesItsOwnOutput) {
    // The pixel shader writes red, green, blue and white to outputs 0 to 3; depth testing is off,
    // so the depth-stencil surface cannot reject the quad.
    const char* const kEffect = R"(technique Outputs { pass p0 { VertexShader = vs; PixelShader = ps; ZEnable = false; } }
glsl {
    void vs() { gl_Position = vec4(POSITION0.xyz, 1.0); }
    void ps() { COLOR0 = vec4(1, 0, 0, 1); COLOR1 = vec4(0, 1, 0, 1); COLOR2 = vec4(0, 0, 1, 1); COLOR3 = vec4(1, 1, 1, 1); }
}
)";
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(D3DXCreateEffect(device, kEffect, UINT(std::strlen(kEffect)), nullptr, nullptr, 0, nullptr, &effect,
                               nullptr),
              D3D_OK);
    // Each target stays locked, so the pool hands out four distinct default-size targets, bound to
    // indices 0 to 3.
    RenderTarget* targets[4];
    for (uint32_t index = 0; index < 4; ++index) {
        targets[index] = ResourceHandler::instance()->lockRenderTarget(D3DFMT_A8R8G8B8);
        targets[index]->set(index);
    }
    device->BeginScene();
    UINT passes = 0;
    effect->SetTechnique("Outputs");
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    // A null texture makes the draw untextured, so each output's colour comes from the effect pass
    // already begun.
    drawFullscreenTexture(nullptr, 1.0f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, false);
    effect->EndPass();
    effect->End();
    device->EndScene();
    // Restored in the reverse order of setting, so index 0, which saved the back buffer and its
    // depth-stencil surface, is put back last.
    for (int index = 3; index >= 0; --index) targets[index]->restore();
    effect->Release();

    // Colours as ARGB words, one per index, matching the shader's outputs.
    const uint32_t expected[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int index = 0; index < 4; ++index) {
        EXPECT_TRUE(allPixels(surfacePixels(targets[index]->getD3DInstance()), expected[index])) << "index " << index;
    }
}
