// Direct3D's state defaults, Set/Get round trips and out-of-range indices.
#include "d3d9_test_support.h"

namespace d3d9test {
namespace {

using StateTest = DeviceTest;

// Each render, sampler and stage state listed here must read its Direct3D default on a new device.
// Reads start from 0xDEAD, so a call that leaves the value unwritten fails the check.
TEST_F(StateTest, StartsFromDirect3DDefaults) {
    const std::pair<D3DRENDERSTATETYPE, DWORD> render[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},           {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},       {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_ALPHABLENDENABLE, FALSE},       {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},      {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_ALPHATESTENABLE, FALSE},        {D3DRS_STENCILENABLE, FALSE},
        {D3DRS_SCISSORTESTENABLE, FALSE},      {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_LIGHTING, TRUE},                {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_FILLMODE, D3DFILL_SOLID},       {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    };
    for (const auto& [state, expected] : render) {
        DWORD value = 0xDEAD;
        ASSERT_EQ(device->GetRenderState(state, &value), D3D_OK);
        EXPECT_EQ(value, expected) << "render state " << state;
    }
    const std::pair<D3DSAMPLERSTATETYPE, DWORD> sampler[] = {
        {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
        {D3DSAMP_MAGFILTER, D3DTEXF_POINT},   {D3DSAMP_MINFILTER, D3DTEXF_POINT},
        {D3DSAMP_MIPFILTER, D3DTEXF_NONE},
    };
    // Samplers 0 and 15 are the first and last valid index (16 is refused in the next test), and
    // both must start from the same defaults.
    for (DWORD s : {0u, 15u})
        for (const auto& [type, expected] : sampler) {
            DWORD value = 0xDEAD;
            ASSERT_EQ(device->GetSamplerState(s, type, &value), D3D_OK);
            EXPECT_EQ(value, expected) << "sampler " << s << " state " << type;
        }
    // Stage 0 has defaults of its own, while later stages such as 1 and 7 start disabled.
    const std::tuple<DWORD, D3DTEXTURESTAGESTATETYPE, DWORD> stage[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},   {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_CURRENT},   {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {7, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    for (const auto& [index, type, expected] : stage) {
        DWORD value = 0xDEAD;
        ASSERT_EQ(device->GetTextureStageState(index, type, &value), D3D_OK);
        EXPECT_EQ(value, expected) << "stage " << index << " state " << type;
    }
    // The world transform starts as identity: checked through the diagonal entries _11 and _44 at
    // 1 and the translation entry _41 at 0.
    D3DMATRIX world{};
    ASSERT_EQ(device->GetTransform(D3DTS_WORLD, &world), D3D_OK);
    EXPECT_EQ(world._11, 1.0f);
    EXPECT_EQ(world._44, 1.0f);
    EXPECT_EQ(world._41, 0.0f);
}

// Each Set is read back at the highest valid index (sampler 15, stage 7). One past the end, or an
// unknown state or transform type, fails with D3DERR_INVALIDCALL.
TEST_F(StateTest, SetValuesReadBackAndBadIndicesFail) {
    DWORD value = 0;
    ASSERT_EQ(device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x7F000000), D3D_OK);
    device->GetRenderState(D3DRS_TEXTUREFACTOR, &value);
    EXPECT_EQ(value, 0x7F000000u);
    ASSERT_EQ(device->SetSamplerState(15, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC), D3D_OK);
    device->GetSamplerState(15, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, DWORD(D3DTEXF_ANISOTROPIC));
    ASSERT_EQ(device->SetTextureStageState(7, D3DTSS_COLORARG1, D3DTA_TFACTOR), D3D_OK);
    device->GetTextureStageState(7, D3DTSS_COLORARG1, &value);
    EXPECT_EQ(value, DWORD(D3DTA_TFACTOR));

    D3DMATRIX m{};
    // Fills the 16 contiguous floats _11 to _44 with 0.5, 1.5 … 15.5, so any element that is
    // dropped, swapped or transposed on the round trip shows up.
    for (int i = 0; i < 16; ++i) (&m._11)[i] = float(i) + 0.5f;
    ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &m), D3D_OK);
    D3DMATRIX back{};
    ASSERT_EQ(device->GetTransform(D3DTS_PROJECTION, &back), D3D_OK);
    for (int i = 0; i < 16; ++i) EXPECT_EQ((&back._11)[i], float(i) + 0.5f);

    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE(300), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetSamplerState(16, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTransform(D3DTRANSFORMSTATETYPE(99), &m), D3DERR_INVALIDCALL);
    // Texture index 16 is one past the 16 samplers 0 to 15 and is refused even for null.
    EXPECT_EQ(device->SetTexture(16, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(StateTest, TexturesBindAndUnbindWithReferences) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(device->SetTexture(3, texture), D3D_OK);
    // Release returns 0 although the device still holds the bound texture. GetTexture then still
    // returns it and can call it, and its Release also returns 0.
    EXPECT_EQ(texture->Release(), 0u);  // the device's binding keeps it alive
    IDirect3DBaseTexture9* bound = nullptr;
    ASSERT_EQ(device->GetTexture(3, &bound), D3D_OK);
    EXPECT_EQ(bound, static_cast<IDirect3DBaseTexture9*>(texture));
    EXPECT_EQ(bound->GetLevelCount(), 1u);
    EXPECT_EQ(bound->Release(), 0u);
    ASSERT_EQ(device->SetTexture(3, nullptr), D3D_OK);
    ASSERT_EQ(device->GetTexture(3, &bound), D3D_OK);
    // After unbinding, GetTexture succeeds and reports an empty slot as nullptr.
    EXPECT_EQ(bound, nullptr);
}

}  // namespace
}  // namespace d3d9test
