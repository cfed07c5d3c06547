// Device creation, frame calls, the call trace, fault injection and reference counts.
#include "d3d9_test_support.h"

#include <layer/sdl_video.h>

#include <chrono>
#include <cstdlib>

namespace d3d9test {
namespace {

using FrameTest = DeviceTest;

// Checks the device state right after creation: target 0 is the back buffer, a D24S8 depth surface
// of the same width exists, and the viewport spans the whole target with Z from 0 to 1.
TEST_F(FrameTest, StartsWithBackBufferDepthStencilAndFullViewport) {
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;
    // Both getters hand out references, released at the end of the test.
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    // Comparing the pointers shows that both calls return the same surface object.
    EXPECT_EQ(target, backBuffer);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(target->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, kWidth);
    EXPECT_EQ(desc.Height, kHeight);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);  // windowed "display format"

    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
    ASSERT_EQ(depth->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    EXPECT_EQ(desc.Width, kWidth);

    D3DVIEWPORT9 vp{};
    ASSERT_EQ(device->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.X, 0u);
    EXPECT_EQ(vp.Y, 0u);
    EXPECT_EQ(vp.Width, kWidth);
    EXPECT_EQ(vp.Height, kHeight);
    EXPECT_EQ(vp.MinZ, 0.0f);
    EXPECT_EQ(vp.MaxZ, 1.0f);

    // Preset to a non-null value, so the check below shows that the failing call writes nullptr
    // rather than leaving the output untouched.
    IDirect3DSurface9* empty = reinterpret_cast<IDirect3DSurface9*>(1);
    EXPECT_EQ(device->GetRenderTarget(1, &empty), D3DERR_NOTFOUND);
    EXPECT_EQ(empty, nullptr);
    target->Release();
    backBuffer->Release();
    depth->Release();
}

// A Clear without rectangles is limited to the current viewport. The whole target is first filled
// blue, then a red clear is issued through a top-left quarter viewport.
TEST_F(FrameTest, ClearCoversOnlyTheTopLeftViewport) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    const D3DVIEWPORT9 topLeft{0, 0, kWidth / 2, kHeight / 2, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&topLeft), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0), D3D_OK);

    // Pixels are indexed row-major as y * kWidth + x.
    const std::vector<uint32_t> pixels = backBuffer();
    EXPECT_EQ(pixels[0], 0xFFFF0000u);                                   // top-left corner
    // The last pixel inside the quarter: row kHeight/2 - 1, column kWidth/2 - 1.
    EXPECT_EQ(pixels[(kHeight / 2 - 1) * kWidth + kWidth / 2 - 1], 0xFFFF0000u);
    EXPECT_EQ(pixels[kWidth / 2], 0xFF0000FFu);                          // top, right half
    EXPECT_EQ(pixels[(kHeight / 2) * kWidth], 0xFF0000FFu);              // left, bottom half
    EXPECT_EQ(pixels[kHeight * kWidth - 1], 0xFF0000FFu);
}

// The colour mask is 0, Z writes are off and blending keeps the destination. Clear still writes
// both colour and depth.
TEST_F(FrameTest, ClearIgnoresWriteMasksAndBlending) {
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 0.5f, 0), D3D_OK);
    EXPECT_EQ(pixel(3, 3), 0xFF00FF00u);

    // The depth clear took effect although Z writes are off: 0.6 fails LESSEQUAL, 0.4 passes.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // With blending off, a quad that passes the depth test writes pure red.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    drawQuad(-1, -1, 0, 1, 0.6f, 0xFFFF0000);
    drawQuad(0, -1, 1, 1, 0.4f, 0xFFFF0000);
    EXPECT_EQ(pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(pixel(kWidth - 5, 5), 0xFFFF0000u);
}

// Without a depth surface, any clear that names Z or stencil fails, even when combined with
// TARGET. A target-only clear still succeeds.
TEST_F(FrameTest, DepthOrStencilClearWithoutDepthSurfaceFails) {
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    IDirect3DSurface9* depth = reinterpret_cast<IDirect3DSurface9*>(1);
    EXPECT_EQ(device->GetDepthStencilSurface(&depth), D3DERR_NOTFOUND);
    EXPECT_EQ(depth, nullptr);
}

// Covers EndScene before any BeginScene, a second BeginScene that fails while the scene stays
// open, and EndScene after the scene has closed.
TEST_F(FrameTest, ScenesDoNotNest) {
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_TRUE(layer::inScene(device));
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_TRUE(layer::inScene(device));
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
}

// X = 1 plus a width of kWidth runs one column past the target. The call is rejected and the
// earlier viewport is kept.
TEST_F(FrameTest, ViewportMustLieInsideTheTarget) {
    const D3DVIEWPORT9 tooWide{1, 0, kWidth, kHeight, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    D3DVIEWPORT9 vp{};
    device->GetViewport(&vp);
    EXPECT_EQ(vp.Width, kWidth);
}

TEST_F(FrameTest, PresentKeepsWorkingAndIsPacedWithoutVsync) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF654321, 1.0f, 0), D3D_OK);
    EXPECT_EQ(pixel(0, 0), 0xFF654321u);

    // A device made without ORVEL_NO_VSYNC and without a display paces to about 60 Hz.
    unsetenv("ORVEL_NO_VSYNC");
    // The pointer is nulled before TearDown and SetUp rebuild the fixture, so the old device is
    // not released a second time.
    device->Release();
    device = nullptr;
    TearDown();
    SetUp();
    // Cleared again after SetUp, so the variable is absent when CreateDevice runs, whatever SetUp
    // does.
    unsetenv("ORVEL_NO_VSYNC");
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 8;
    pp.BackBufferHeight = 8;
    pp.Windowed = TRUE;
    IDirect3DDevice9* paced = nullptr;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                &paced),
              D3D_OK);
    const auto start = std::chrono::steady_clock::now();
    // Seven presents span six intervals. At 60 Hz that is 6 × 16.7 ≈ 100 ms, and the 90 ms bound
    // leaves some slack.
    for (int i = 0; i < 7; ++i) ASSERT_EQ(paced->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Six full frame intervals at least (with a display, vsync paces at the display's rate).
    if (layer::isHeadless()) {
        EXPECT_GE(elapsed, std::chrono::milliseconds(90));
    }
    paced->Release();
    // Set back so that devices created later in the process are not paced.
    setenv("ORVEL_NO_VSYNC", "1", 1);
}

// Traced calls name known constants and OR-ed flags. Other values are printed as numbers, such as
// D3DTADDRESS_CLAMP as 3 and FALSE as 0. Null pointers print as NULL and the depth 1.0f prints as
// 1. Only calls made after tracing is enabled are listed.
TEST_F(FrameTest, TraceRecordsCallsWithConstantNames) {
    layer::setTraceEnabled(true);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x80000000, 1.0f, 0);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTexture(0, nullptr);
    device->BeginScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    const std::vector<std::string> expected = {
        "SetRenderState(D3DRS_ZWRITEENABLE, 0)",
        "Clear(0, NULL, D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER, 0x80000000, 1, 0)",
        "SetFVF(D3DFVF_XYZ|D3DFVF_TEX1)",
        "SetSamplerState(0, D3DSAMP_ADDRESSU, 3)",
        "SetTexture(0, NULL)",
        "BeginScene()",
        "Present(NULL, NULL, NULL, NULL)",
    };
    EXPECT_EQ(layer::traceLines(), expected);
}

// The fault fires once: the first SetRenderState fails and the cull mode stays at its default of
// CCW, while the repeat succeeds. Neither faulted call appears in the trace, and D3DCULL_NONE is
// printed as 1.
TEST_F(FrameTest, InjectedFaultIsReturnedOnceAndChangesNothing) {
    layer::setTraceEnabled(true);
    layer::injectFault("SetRenderState", E_OUTOFMEMORY);
    EXPECT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), E_OUTOFMEMORY);
    DWORD cull = 0;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, DWORD(D3DCULL_CCW));
    EXPECT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, DWORD(D3DCULL_NONE));

    layer::injectFault("CreateDevice", D3DERR_NOTAVAILABLE);
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = TRUE;
    IDirect3DDevice9* second = reinterpret_cast<IDirect3DDevice9*>(1);
    EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &pp, &second), D3DERR_NOTAVAILABLE);

    const std::vector<std::string> expected = {"GetRenderState(D3DRS_CULLMODE, ptr)",
                                               "SetRenderState(D3DRS_CULLMODE, 1)",
                                               "GetRenderState(D3DRS_CULLMODE, ptr)"};
    EXPECT_EQ(layer::traceLines(), expected);
}

TEST_F(FrameTest, ChildrenOutliveTheDeviceRelease) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);

    EXPECT_GT(device->Release(), 0u);  // the texture still holds the device
    // Nulled so the fixture does not release the device, which now lives only through the texture.
    device = nullptr;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(level->LockRect(&locked, nullptr, 0), D3D_OK);
    static_cast<uint8_t*>(locked.pBits)[0] = 7;
    EXPECT_EQ(level->UnlockRect(), D3D_OK);
    EXPECT_EQ(level->Release(), 1u);  // surface counts are the texture's
    EXPECT_EQ(texture->Release(), 0u);  // the last reference: device and texture go
}

// The second Release would drop the count below zero. It returns 0 and the bound target stays
// usable, as the clear afterwards shows.
TEST_F(FrameTest, ReleaseBelowZeroOfABoundSurfaceIsIgnored) {
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    EXPECT_EQ(target->Release(), 0u);
    EXPECT_EQ(target->Release(), 0u);  // one too many: the device still holds it
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF010203, 1.0f, 0), D3D_OK);
    EXPECT_EQ(pixel(1, 1), 0xFF010203u);
}

}  // namespace
}  // namespace d3d9test

namespace d3d9test {
namespace {

// Creates a real window through the Win32 calls and builds a device on it. Direct3DCreate9 rejects
// version 31 by returning null.
TEST(DeviceWindowTest, DeviceTakesItsWindowFromTheHandle) {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "d3d9 device test";
    RegisterClassExA(&wc);
    HWND window = CreateWindowExA(0, "d3d9 device test", "d3d9 device test", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);

    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 160;
    pp.BackBufferHeight = 90;
    pp.Windowed = TRUE;
    pp.hDeviceWindow = window;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                &device),
              D3D_OK);
    // pp{} left the back-buffer format as D3DFMT_UNKNOWN. CreateDevice writes the chosen X8R8G8B8
    // back into the parameters.
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    CloseWindow(window);  // minimised: presenting still succeeds
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    UINT w = 0, h = 0;
    // The back buffer keeps the clear colour after presenting into a minimised window, and its
    // size matches the requested 160 × 90.
    EXPECT_EQ(layer::readBackBuffer(device, &w, &h).at(0), 0xFF336699u);
    EXPECT_EQ(w, 160u);
    EXPECT_EQ(h, 90u);
    device->Release();

    // A handle that names no window fails cleanly.
    pp.hDeviceWindow = reinterpret_cast<HWND>(0x1234);
    // The focus window argument is null, so the bad hDeviceWindow alone decides the outcome. The
    // preset non-null pointer shows that the failure writes nullptr.
    device = reinterpret_cast<IDirect3DDevice9*>(1);
    EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &pp, &device), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    // The device and IDirect3D9 are released before the window they used is destroyed.
    d3d->Release();
    DestroyWindow(window);
}

}  // namespace
}  // namespace d3d9test
