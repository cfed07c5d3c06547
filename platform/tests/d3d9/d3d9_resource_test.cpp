// Textures, surfaces, render targets and buffers: levels, locks, fills, read-back.
#include "d3d9_test_support.h"

#include <address_space_limit.h>
#include <epoxy/gl.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace d3d9test {
namespace {

using ResourceTest = DeviceTest;

// Passing 0 levels asks for the full chain: each level halves both sides, clamped at 1, until 1×1,
// so 16×4 gives five levels. Valid indices run from 0 to 4, and 5 is refused.
TEST_F(ResourceTest, LevelCountsAndSizes) {
    IDirect3DTexture9* chain = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &chain, nullptr), D3D_OK);
    keep(chain);
    EXPECT_EQ(chain->GetLevelCount(), 5u);  // 16x4, 8x2, 4x1, 2x1, 1x1
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(chain->GetLevelDesc(3, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(chain->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);

    IDirect3DTexture9* autogen = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8, D3DPOOL_MANAGED, &autogen, nullptr),
              D3D_OK);
    keep(autogen);
    EXPECT_EQ(autogen->GetLevelCount(), 1u);  // generated levels are not the program's
    // The autogen filter type set on the texture must read back unchanged.
    EXPECT_EQ(autogen->SetAutoGenFilterType(D3DTEXF_ANISOTROPIC), D3D_OK);
    EXPECT_EQ(autogen->GetAutoGenFilterType(), D3DTEXF_ANISOTROPIC);

    // The out pointer starts non-null, so the test can tell that a refused call writes nullptr
    // back rather than leaving it alone.
    IDirect3DTexture9* bad = reinterpret_cast<IDirect3DTexture9*>(1);
    // Asking for a D3DFMT_L8 render-target texture must fail with D3DERR_INVALIDCALL.
    EXPECT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_L8, D3DPOOL_DEFAULT, &bad, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(bad, nullptr);
}

// Locks hand out tightly packed rows (pitch = width × bytes per texel), and an unlock without a
// lock is refused.
TEST_F(ResourceTest, LocksArePackedAndKeepContents) {
    IDirect3DTexture9* grey = nullptr;
    ASSERT_EQ(device->CreateTexture(6, 3, 1, 0, D3DFMT_A8, D3DPOOL_MANAGED, &grey, nullptr), D3D_OK);
    keep(grey);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(grey->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 6);  // width × 1 byte, no row alignment
    auto* bytes = static_cast<uint8_t*>(locked.pBits);
    // Writes 1 to 18, so the byte at row r, column c holds r*6 + c + 1, and each value tells its
    // offset.
    for (int i = 0; i < 18; ++i) bytes[i] = uint8_t(i + 1);
    ASSERT_EQ(grey->UnlockRect(0), D3D_OK);
    // The level is no longer locked, so a second unlock is refused.
    EXPECT_EQ(grey->UnlockRect(0), D3DERR_INVALIDCALL);

    // A rectangle lock points into the same packed rows; other bytes keep their contents.
    const RECT rect{2, 1, 4, 3};
    ASSERT_EQ(grey->LockRect(0, &locked, &rect, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 6);
    // Row 1, column 2 is offset 1*6 + 2 = 8, which holds 9 from the fill above. pBits points at
    // the rectangle's first texel, while the pitch stays the full row of 6.
    EXPECT_EQ(static_cast<uint8_t*>(locked.pBits)[0], 9);  // row 1, column 2
    static_cast<uint8_t*>(locked.pBits)[0] = 99;
    grey->UnlockRect(0);
    // Over the whole level, offsets 0 and 17 keep the first fill, and offset 8 shows the write
    // made through the rectangle lock.
    ASSERT_EQ(grey->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    bytes = static_cast<uint8_t*>(locked.pBits);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[8], 99);
    EXPECT_EQ(bytes[17], 18);
    grey->UnlockRect(0);

    IDirect3DTexture9* color = nullptr;
    ASSERT_EQ(device->CreateTexture(5, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &color, nullptr), D3D_OK);
    keep(color);
    ASSERT_EQ(color->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Five A8R8G8B8 texels of 4 bytes each give a pitch of 20, again with no alignment padding.
    EXPECT_EQ(locked.Pitch, 20);
    color->UnlockRect(0);
}

// Images beyond GL's largest texture have no storage to give: every creator refuses them.
TEST_F(ResourceTest, SizesBeyondTheTextureLimitAreRefused) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    const UINT over = UINT(limit) + 1;
    // Each axis goes one past the limit on its own. In the other two pairs, width × height × 4
    // bytes does not fit in 32 bits, and for the last pair not even in 64.
    const std::pair<UINT, UINT> sizes[] = {{over, 1}, {1, over}, {0x80000000u, 1}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const auto& [width, height] : sizes) {
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(device->CreateTexture(width, height, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3DERR_INVALIDCALL)
            << width << "x" << height;
        EXPECT_EQ(texture, nullptr);
        // Plain surfaces are checked both in system memory and in the default pool, each with a
        // non-null starting pointer that must come back nullptr.
        for (D3DPOOL pool : {D3DPOOL_SYSTEMMEM, D3DPOOL_DEFAULT}) {
            IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(1);
            EXPECT_EQ(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, pool, &surface, nullptr),
                      D3DERR_INVALIDCALL);
            EXPECT_EQ(surface, nullptr);
        }
        IDirect3DSurface9* depth = reinterpret_cast<IDirect3DSurface9*>(1);
        EXPECT_EQ(device->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth,
                                                    nullptr),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(depth, nullptr);
    }

    // At the limit the texture has storage in every level.
    IDirect3DTexture9* widest = nullptr;
    // A limit-wide, one-row texture with a full chain has levels down to 1×1.
    ASSERT_EQ(device->CreateTexture(UINT(limit), 1, 0, 0, D3DFMT_A8, D3DPOOL_DEFAULT, &widest, nullptr), D3D_OK);
    keep(widest);
    const DWORD levels = widest->GetLevelCount();
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(widest->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    // One byte per A8 texel, so limit bytes fill the single row of level 0.
    std::memset(locked.pBits, 0x5A, size_t(limit));
    widest->UnlockRect(0);
    ASSERT_EQ(widest->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Reading back the last byte of the row shows that level 0 really has limit bytes of storage.
    EXPECT_EQ(static_cast<uint8_t*>(locked.pBits)[limit - 1], 0x5A);
    widest->UnlockRect(0);
    // The last level must lock too, showing that the smallest level also got storage.
    EXPECT_EQ(widest->LockRect(levels - 1, &locked, nullptr, 0), D3D_OK);
    widest->UnlockRect(levels - 1);
}

// Memory the system refuses is the call's out-of-memory code, and the object stays usable.
TEST_F(ResourceTest, MemoryTheSystemRefusesIsOutOfMemory) {
    // The test depends on capping the process's address space; builds that cannot do this skip it.
    if (!layertest::kAddressSpaceCanBeLimited) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    IDirect3DTexture9* texture = nullptr;
    // The texture is created before the cap, so inside the capped block only the lock's copy needs
    // new memory.
    ASSERT_EQ(device->CreateTexture(4096, 4096, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    keep(texture);
    IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(1);
    D3DLOCKED_RECT locked{};
    HRESULT created = D3D_OK, lockedResult = D3D_OK;
    {
        // The 32 MiB cap (32 << 20 bytes) is below both requests: 8192×8192×4 bytes is 256 MiB,
        // and the 4096×4096×4 lock copy is 64 MiB. The cap lasts only for this block.
        layertest::AddressSpaceLimit limit(uint64_t(32) << 20);
        created = device->CreateOffscreenPlainSurface(8192, 8192, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr);
        lockedResult = texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD);  // 64 MiB of lock copy
    }
    // The results are checked after the block, so the assertions run with the cap lifted.
    EXPECT_EQ(created, E_OUTOFMEMORY);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(lockedResult, E_OUTOFMEMORY);
    // Once the cap is gone the same lock succeeds, which shows that the failed lock left the
    // texture unlocked and usable.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
}

// A level's lock copy may be dropped after its upload (default pool) or kept (managed): either
// way a lock shows what the texture holds, whoever wrote it last.
TEST_F(ResourceTest, LocksShowTheLatestContentsInEveryPool) {
    for (D3DPOOL pool : {D3DPOOL_DEFAULT, D3DPOOL_MANAGED}) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, pool, &texture, nullptr), D3D_OK);
        keep(texture);
        // Locks level 0, lets `change` write into it, unlocks; returns what the lock showed.
        auto lockedTexels = [&](DWORD flags, const std::function<void(uint32_t*)>& change) {
            D3DLOCKED_RECT locked{};
            EXPECT_EQ(texture->LockRect(0, &locked, nullptr, flags), D3D_OK);
            auto* bits = static_cast<uint32_t*>(locked.pBits);
            // The 8 texels (4×2) are copied before change runs, so the returned vector holds what
            // the lock showed, not what was then written.
            std::vector<uint32_t> shown(bits, bits + 8);
            change(bits);
            texture->UnlockRect(0);
            return shown;
        };
        auto nothing = [](uint32_t*) {};
        // A new texture reads as all zero in both pools.
        EXPECT_EQ(lockedTexels(0, nothing), std::vector<uint32_t>(8, 0u)) << "new, pool " << pool;

        // A discarding lock writes every texel as 0xFF000000 + i. The following plain lock must
        // still show them, whether or not the pool kept the lock copy.
        lockedTexels(D3DLOCK_DISCARD, [](uint32_t* bits) {
            for (uint32_t i = 0; i < 8; ++i) bits[i] = 0xFF000000u + i;
        });
        // This lock sees texel 7 as 0xFF000007 from the discarding write, and changes texel 1.
        std::vector<uint32_t> shown = lockedTexels(0, [](uint32_t* bits) { bits[1] = 0x12345678u; });
        EXPECT_EQ(shown[7], 0xFF000007u) << "after a discarding lock, pool " << pool;
        // The read-only lock must show both the earlier fill at texel 0 and the newer write at
        // texel 1.
        shown = lockedTexels(D3DLOCK_READONLY, nothing);
        EXPECT_EQ(shown[0], 0xFF000000u) << "pool " << pool;
        EXPECT_EQ(shown[1], 0x12345678u) << "pool " << pool;

        // A fill on the GPU side replaces whatever copy the last lock left.
        IDirect3DSurface9* level = nullptr;
        ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
        // ColorFill writes through the device rather than through a lock, so the next lock must
        // show the fill instead of the copy the last lock left.
        ASSERT_EQ(device->ColorFill(level, nullptr, 0x80402010), D3D_OK);
        level->Release();
        EXPECT_EQ(lockedTexels(D3DLOCK_READONLY, nothing), std::vector<uint32_t>(8, 0x80402010u))
            << "after a fill, pool " << pool;
    }
}

TEST_F(ResourceTest, RenderTargetStartsZeroAndReadsBackWhatWasDrawn) {
    // Binds a fresh kWidth×kHeight render-target texture level at index 0.
    IDirect3DSurface9* target = useRenderTarget(0);
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    keep(copy);
    // GetRenderTargetData copies into a system-memory surface of the same size; a new target reads
    // back as zero, checked at the last pixel.
    ASSERT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, int(kWidth * 4));
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[kWidth * kHeight - 1], 0u);
    copy->UnlockRect();

    // The top half of the target: clip y from 0 to 1.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // Depth testing is off, so the quad is drawn whatever the depth buffer holds. Rows 0 to
    // kHeight/2 - 1 take the colour, and row kHeight/2 stays zero.
    drawQuad(-1, 0, 1, 1, 0.5f, 0x80FF8000);
    ASSERT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* pixels = static_cast<const uint32_t*>(locked.pBits);
    EXPECT_EQ(pixels[0], 0x80FF8000u);                                // row 0: top
    EXPECT_EQ(pixels[(kHeight / 2 - 1) * kWidth + 7], 0x80FF8000u);
    EXPECT_EQ(pixels[(kHeight / 2) * kWidth + 7], 0u);
    // Bytes B, G, R, A in memory.
    const auto* bytes = static_cast<const uint8_t*>(locked.pBits);
    // As a D3DCOLOR, 0x80FF8000 is A = 0x80, R = 0xFF, G = 0x80, B = 0x00, so memory holds 00 80
    // FF 80.
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0x80);
    copy->UnlockRect();

    // A texture level locked directly reads the same.
    IDirect3DSurface9* other = reinterpret_cast<IDirect3DSurface9*>(1);
    // An 8×8 system-memory surface is created successfully, but it does not match the target's
    // size.
    EXPECT_EQ(device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &other, nullptr), D3D_OK);
    keep(other);
    EXPECT_EQ(device->GetRenderTargetData(target, other), D3DERR_INVALIDCALL);  // sizes differ
}

// Setting render target 1 leaves the viewport alone, while setting target 0 resets it to the new
// target's full size, here 16×8. Target 0 also refuses null, plain surfaces and depth surfaces.
TEST_F(ResourceTest, RenderTargetSwitchesResetTheViewportOnlyAtIndexZero) {
    IDirect3DTexture9* small = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &small, nullptr),
              D3D_OK);
    keep(small);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(small->GetSurfaceLevel(0, &level), D3D_OK);
    keep(level);
    // The viewport sits off the origin at (2,2) and is 4×4, so a reset to (0,0) is visible.
    const D3DVIEWPORT9 corner{2, 2, 4, 4, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&corner), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(1, level), D3D_OK);
    D3DVIEWPORT9 vp{};
    device->GetViewport(&vp);
    EXPECT_EQ(vp.X, 2u);
    EXPECT_EQ(vp.Width, 4u);
    // Target 1 may be cleared to null, after which GetRenderTarget reports D3DERR_NOTFOUND for
    // that index.
    ASSERT_EQ(device->SetRenderTarget(1, nullptr), D3D_OK);
    IDirect3DSurface9* empty = nullptr;
    EXPECT_EQ(device->GetRenderTarget(1, &empty), D3DERR_NOTFOUND);

    ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
    device->GetViewport(&vp);
    EXPECT_EQ(vp.X, 0u);
    EXPECT_EQ(vp.Y, 0u);
    EXPECT_EQ(vp.Width, 16u);
    EXPECT_EQ(vp.Height, 8u);
    EXPECT_EQ(device->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);

    IDirect3DSurface9* plain = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &plain, nullptr), D3D_OK);
    keep(plain);
    // Neither a plain surface nor the depth surface can be target 0, and a plain colour surface
    // cannot be the depth surface either.
    EXPECT_EQ(device->SetRenderTarget(0, plain), D3DERR_INVALIDCALL);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
    keep(depth);
    EXPECT_EQ(device->SetRenderTarget(0, depth), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetDepthStencilSurface(plain), D3DERR_INVALIDCALL);
}

// ColorFill ignores both the small viewport and COLORWRITEENABLE = 0: without a rectangle it fills
// every pixel, and with one it fills only that area.
TEST_F(ResourceTest, ColorFillCoversTheWholeSurfaceWhateverTheViewport) {
    IDirect3DSurface9* target = useRenderTarget(0);
    const D3DVIEWPORT9 corner{0, 0, 4, 4, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&corner), D3D_OK);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    ASSERT_EQ(device->ColorFill(target, nullptr, 0x11223344), D3D_OK);
    EXPECT_EQ(surfacePixel(target, 0, 0), 0x11223344u);
    EXPECT_EQ(surfacePixel(target, kWidth - 1, kHeight - 1), 0x11223344u);
    const RECT part{1, 2, 3, 4};
    // The rectangle starts at column 1, so (1,2) is filled with 0, while (0,2), one column to the
    // left, keeps the earlier fill.
    ASSERT_EQ(device->ColorFill(target, &part, 0), D3D_OK);
    EXPECT_EQ(surfacePixel(target, 1, 2), 0u);
    EXPECT_EQ(surfacePixel(target, 0, 2), 0x11223344u);
}

// After GenerateMipSubLevels, the smaller levels must follow level 0. Level 0 is a single colour,
// so any level sampled must give that colour.
TEST_F(ResourceTest, GeneratedMipLevelsFollowLevelZero) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                    nullptr),
              D3D_OK);
    keep(texture);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int i = 0; i < 16; ++i) static_cast<uint32_t*>(locked.pBits)[i] = 0xFF00C000;
    texture->UnlockRect(0);
    texture->GenerateMipSubLevels();

    // One pixel covering the whole texture samples the 1×1 level.
    const D3DVIEWPORT9 onePixel{0, 0, 1, 1, 0.0f, 1.0f};
    device->SetViewport(&onePixel);
    device->SetTexture(0, texture);
    // The default mip filter is D3DTEXF_NONE (see the state test), which would keep sampling on
    // level 0; point mip filtering lets the draw reach a generated level.
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    drawTexturedQuad(-1, -1, 1, 1);
    EXPECT_EQ(pixel(0, 0), 0xFF00C000u);
}

// A lock at offset 0 with size 0 maps the whole buffer. A range running past the end is refused
// and leaves no lock open.
TEST_F(ResourceTest, BufferLocksOfSizeZeroCoverTheWholeBuffer) {
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(168 * 3, D3DUSAGE_DYNAMIC, 0x202, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
    keep(vb);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    ASSERT_NE(data, nullptr);
    // The buffer is 168×3 = 504 bytes, and all of it must be writable through the size-0 lock.
    std::memset(data, 0xAB, 168 * 3);  // the whole buffer is writable
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(vb->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 168u * 3);
    EXPECT_EQ(desc.FVF, 0x202u);

    data = reinterpret_cast<void*>(1);
    // 500 + 100 = 600 bytes runs past the 504-byte buffer. The refused lock writes nullptr to
    // data, and the refused Unlock shows that no lock is held.
    EXPECT_EQ(vb->Lock(500, 100, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);

    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_DYNAMIC, D3DFMT_INDEX32, D3DPOOL_SYSTEMMEM, &ib, nullptr), D3D_OK);
    keep(ib);
    // Twelve bytes hold three 32-bit indices, and index 2 is the last one; a new system-memory
    // buffer reads it as zero.
    ASSERT_EQ(ib->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint32_t*>(data)[2], 0u);
    ib->Unlock();
    D3DINDEXBUFFER_DESC indexDesc{};
    ASSERT_EQ(ib->GetDesc(&indexDesc), D3D_OK);
    EXPECT_EQ(indexDesc.Format, D3DFMT_INDEX32);
    EXPECT_EQ(indexDesc.Size, 12u);
}

// Each kind of child must return the creating device from GetDevice and add one reference. A null
// out pointer gives D3DERR_INVALIDCALL, and an injected failure returns its code and writes
// nullptr.
TEST_F(ResourceTest, EveryKindOfChildHandsOutItsDeviceWithAReference) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    keep(texture);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    keep(level);
    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(48, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &vertices, nullptr), D3D_OK);
    keep(vertices);
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
    keep(indices);
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    keep(declaration);

    const std::pair<const char*, std::function<HRESULT(IDirect3DDevice9**)>> children[] = {
        {"texture", [&](IDirect3DDevice9** out) { return texture->GetDevice(out); }},
        {"surface", [&](IDirect3DDevice9** out) { return level->GetDevice(out); }},
        {"vertex buffer", [&](IDirect3DDevice9** out) { return vertices->GetDevice(out); }},
        {"index buffer", [&](IDirect3DDevice9** out) { return indices->GetDevice(out); }},
        {"vertex declaration", [&](IDirect3DDevice9** out) { return declaration->GetDevice(out); }},
    };
    for (const auto& [kind, getDevice] : children) {
        SCOPED_TRACE(kind);
        // AddRef followed by Release reads the current count without changing it.
        device->AddRef();
        const ULONG before = device->Release();
        IDirect3DDevice9* handed = nullptr;
        ASSERT_EQ(getDevice(&handed), D3D_OK);
        EXPECT_EQ(handed, device);
        EXPECT_EQ(device->Release(), before);  // the reference GetDevice added
        EXPECT_EQ(getDevice(nullptr), D3DERR_INVALIDCALL);

        // The trace is cleared and enabled only around the faulted call and the null call, so
        // traceLines holds just what those two produced.
        layer::clearTrace();
        layer::setTraceEnabled(true);
        layer::injectFault("GetDevice", E_OUTOFMEMORY);
        handed = nullptr;
        EXPECT_EQ(getDevice(&handed), E_OUTOFMEMORY);
        EXPECT_EQ(handed, nullptr);
        EXPECT_EQ(getDevice(nullptr), D3DERR_INVALIDCALL);
        layer::setTraceEnabled(false);
        EXPECT_EQ(layer::traceLines(), std::vector<std::string>{"GetDevice(NULL)"});
    }
}

}  // namespace
}  // namespace d3d9test
