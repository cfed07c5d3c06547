// Texture stage 0 and the alpha test of the fixed-function emulation, read back per case:
// every operation on colour and alpha, the argument selectors, a stage without a texture, and
// states changed back and forth between draws; which setups share a program.
#include "d3d9_test_support.h"

#include <d3d9/fixed_function_key.h>

namespace d3d9test {
namespace {

// Fixture whose tests each draw one full-screen quad over a freshly filled target and read back a
// single pixel. Colour and alpha then come only from texture stage 0, the texture factor, the
// diffuse colour and the alpha test.
class FixedFunctionTest : public DeviceTest {
protected:
    // SetUp returns early when the base SetUp left no device, so a run without a device does not
    // crash here. Otherwise it renders into target 0. The texel bytes are in A8R8G8B8 memory
    // order: blue, green, red, alpha.
    void SetUp() override {
        DeviceTest::SetUp();
        if (device == nullptr) return;
        target = useRenderTarget(0);
        // With depth testing off, every quad reaches the target whatever the depth buffer holds.
        // The only thing that can drop a fragment is the alpha test, or geometry moved off screen.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        texel = makeTexture(1, 1, D3DFMT_A8R8G8B8, {0xC0, 0x80, 0x40, 0x80});  // 0x804080C0
    }

    // All six colour and alpha states of stage 0 are written on every call. A case therefore never
    // inherits an operation or argument from the one before.
    void setStage(DWORD colorOp, DWORD colorArg1, DWORD colorArg2, DWORD alphaOp, DWORD alphaArg1, DWORD alphaArg2) {
        device->SetTextureStageState(0, D3DTSS_COLOROP, colorOp);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, colorArg1);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, colorArg2);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, alphaArg1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, alphaArg2);
    }

    // A quad of `diffuse` (no texture coordinates: texel (0, 0) everywhere) over a cleared target.
    uint32_t drawn(D3DCOLOR diffuse) {
        // The target is refilled before each draw. A draw that writes nothing, because of a failed
        // alpha test or an off-screen quad, then reads back exactly kBackground.
        EXPECT_EQ(device->ColorFill(target, nullptr, kBackground), D3D_OK);
        drawQuad(-1, -1, 1, 1, 0.0f, diffuse);
        // Pixel (3, 3) lies inside the quad, which spans the whole clip space from -1 to 1.
        return surfacePixel(target, 3, 3);
    }

    // Alpha 0x60 and 0x80 in each colour channel. 0x80 is about 0.5, so modulating by the diffuse
    // colour roughly halves each texel channel.
    static constexpr D3DCOLOR kDiffuse = 0x60808080;
    static constexpr D3DCOLOR kFactor = 0x20102030;
    static constexpr D3DCOLOR kBackground = 0x11223344;
    IDirect3DSurface9* target = nullptr;
    IDirect3DTexture9* texel = nullptr;
};

// Values the interface's headers leave out: an operation that is not emulated, argument modifiers.
constexpr DWORD kSubtractOp = 10;
// Modifiers are OR-ed into an argument selector. The cases expect them to be dropped, so the
// result equals the plain selector.
constexpr DWORD kComplement = 0x10;
constexpr DWORD kAlphaReplicate = 0x20;

// Worked modulate example, texel 0x804080C0 times diffuse 0x60808080, per channel x·y/255. Alpha:
// 0x80·0x60 → 48.2 → 0x30. Red: 0x40·0x80 → 32.1 → 0x20. Green: 0x80·0x80 → 0x40. Blue: 0xC0·0x80
// → 96.4 → 0x60. The 4x case multiplies by four and clamps: green 64·4 = 256 → 0xFF. For "colour
// disabled" the whole stage output is the current colour, alpha included. Without a texture, the
// current colour passes through even when the operations read the texture.
TEST_F(FixedFunctionTest, StageOperationsCombineTheirArguments) {
    struct Case {
        const char* name;
        DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        bool textured;
        uint32_t expected;
    };
    // Texel 0x804080C0, diffuse 0x60808080, factor 0x20102030.
    const Case cases[] = {
        {"select texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
         D3DTA_CURRENT, true, 0x804080C0},
        {"select current", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
         D3DTA_CURRENT, true, 0x60808080},
        {"select factor", D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
         D3DTA_TFACTOR, true, 0x20102030},
        {"select diffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
         D3DTA_TEXTURE, true, 0x60808080},
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT,
         true, 0x30204060},
        {"modulate 2x", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE2X, D3DTA_TEXTURE,
         D3DTA_CURRENT, true, 0x604080C0},
        {"modulate 4x", D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE4X, D3DTA_TEXTURE,
         D3DTA_CURRENT, true, 0xC080FFFF},
        {"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT, true, 0xE0C0FFFF},
        {"modulate factor", D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_TEXTURE,
         D3DTA_TFACTOR, true, 0x10041024},
        {"colour disabled", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
         D3DTA_CURRENT, true, 0x60808080},
        {"alpha disabled", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE,
         D3DTA_CURRENT, true, 0x604080C0},
        {"argument modifier ignored", D3DTOP_SELECTARG1, D3DTA_TEXTURE | kComplement, D3DTA_CURRENT,
         D3DTOP_SELECTARG1, D3DTA_TEXTURE | kAlphaReplicate, D3DTA_CURRENT, true, 0x804080C0},
        {"no texture: current passed on", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_ADD, D3DTA_TEXTURE,
         D3DTA_CURRENT, false, 0x60808080},
        {"no texture: factor still read", D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_TEXTURE, D3DTOP_SELECTARG2,
         D3DTA_TEXTURE, D3DTA_TFACTOR, false, 0x20102030},
        {"unemulated operation: diffuse", kSubtractOp, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, D3DTA_CURRENT, true, 0x80808080},
    };
    // Set once before the loop. Every case rewrites all stage states and the texture binding, so
    // the cases do not depend on their order.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
    for (const Case& c : cases) {
        setStage(c.colorOp, c.colorArg1, c.colorArg2, c.alphaOp, c.alphaArg1, c.alphaArg2);
        device->SetTexture(0, c.textured ? texel : nullptr);
        const uint32_t pixel = drawn(kDiffuse);
        // Compared within a distance of 1 rather than exactly, because the expectations are
        // rounded products such as 48.2 → 0x30.
        EXPECT_LE(channelDistance(pixel, c.expected), 1u) << c.name << ": " << std::hex << pixel;
    }
}

// The texel alpha 0x80 is tested against references on both sides of it. A passing draw shows the
// texel exactly and a failing one leaves kBackground. With the test disabled, NEVER still passes.
// A reference of 0x17F behaves like 0x7F under GREATER, so only its low byte is compared.
TEST_F(FixedFunctionTest, AlphaTestComparesTheRoundedAlphaWithTheReference) {
    struct Case {
        DWORD enable, func, ref;
        bool passes;
    };
    // The stage passes the texel on: alpha 0x80.
    const Case cases[] = {
        {TRUE, D3DCMP_GREATER, 0x7F, true},      {TRUE, D3DCMP_GREATER, 0x80, false},
        {TRUE, D3DCMP_EQUAL, 0x80, true},        {TRUE, D3DCMP_EQUAL, 0x81, false},
        {TRUE, D3DCMP_LESS, 0x80, false},        {TRUE, D3DCMP_LESS, 0x81, true},
        {TRUE, D3DCMP_LESSEQUAL, 0x80, true},    {TRUE, D3DCMP_NOTEQUAL, 0x80, false},
        {TRUE, D3DCMP_GREATEREQUAL, 0x81, false}, {TRUE, D3DCMP_GREATEREQUAL, 0x80, true},
        {TRUE, D3DCMP_NEVER, 0x00, false},       {TRUE, D3DCMP_ALWAYS, 0xFF, true},
        {FALSE, D3DCMP_NEVER, 0x00, true},       {TRUE, D3DCMP_GREATER, 0x17F, true},  // the low byte
    };
    // Colour and alpha both come straight from the texel, so the fragment alpha is exactly 0x80.
    setStage(D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetTexture(0, texel);
    for (const Case& c : cases) {
        // All three alpha-test states are written for every case, so no case carries over a
        // function or reference.
        device->SetRenderState(D3DRS_ALPHATESTENABLE, c.enable);
        device->SetRenderState(D3DRS_ALPHAFUNC, c.func);
        device->SetRenderState(D3DRS_ALPHAREF, c.ref);
        EXPECT_EQ(drawn(kDiffuse), c.passes ? 0x804080C0u : kBackground)
            << "enable " << c.enable << ", function " << c.func << ", reference " << c.ref;
    }
}

// Values set while another stage setup was drawn reach the earlier setup when it returns.
TEST_F(FixedFunctionTest, StatesChangedBetweenSetupsReachEveryDraw) {
    device->SetTexture(0, texel);
    // The first setup draws the texture factor alone, so the pixel equals kFactor exactly.
    setStage(D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
    EXPECT_EQ(drawn(kDiffuse), kFactor);

    // While the modulate setup is active, the factor and world transform change. The check at the
    // end shows that the factor-selecting setup sees both changes when it returns.
    setStage(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF00FF00);
    D3DMATRIX shifted{};
    shifted._11 = shifted._22 = shifted._33 = shifted._44 = 1.0f;
    // In the row-vector layout of D3DMATRIX, _41 is the x translation. The quad's x range -1..1
    // moves to 3..5.
    shifted._41 = 4.0f;  // everything off screen
    device->SetTransform(D3DTS_WORLD, &shifted);
    EXPECT_EQ(drawn(kDiffuse), kBackground);

    // Back on the factor setup, the shifted world transform set under the other setup still
    // applies, so nothing is drawn.
    setStage(D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
    EXPECT_EQ(drawn(kDiffuse), kBackground);
    shifted._41 = 0.0f;
    device->SetTransform(D3DTS_WORLD, &shifted);
    // With the translation removed, the pixel shows the factor set under the other setup, not
    // kFactor.
    EXPECT_EQ(drawn(kDiffuse), 0xFF00FF00u);
}

// Setups that draw alike share a program; setups that draw differently do not.
TEST(FixedFunctionKeyTest, SetupsThatDrawAlikeShareAKey) {
    struct Setup {
        DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        bool textured;
        // alphaFunc takes D3DCMPFUNC values. 8 is D3DCMP_ALWAYS, which matches the name "alpha
        // test off or always".
        DWORD alphaTest, alphaFunc;
    };
    struct Case {
        const char* name;
        Setup a, b;
        bool same;
    };
    const DWORD tex = D3DTA_TEXTURE, cur = D3DTA_CURRENT, dif = D3DTA_DIFFUSE, tf = D3DTA_TFACTOR;
    // Cases marked true expect equal keys for inputs that cannot change the output. Examples: a
    // selector the operation never reads; CURRENT versus DIFFUSE at stage 0; every other state
    // once colour is disabled; the texture binding when neither operation reads the texture; the
    // alpha test off versus on with ALWAYS. Cases marked false expect distinct keys for
    // differences that do change output.
    const Case cases[] = {
        {"unread second argument", {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tex, cur, true, FALSE, 8},
         {D3DTOP_SELECTARG1, tex, tf, D3DTOP_SELECTARG1, tex, tex, true, FALSE, 8}, true},
        {"unread first argument", {D3DTOP_SELECTARG2, tex, tf, D3DTOP_SELECTARG2, tf, tf, false, FALSE, 8},
         {D3DTOP_SELECTARG2, dif, tf, D3DTOP_SELECTARG2, cur, tf, false, FALSE, 8}, true},
        {"current is diffuse", {D3DTOP_MODULATE, tex, cur, D3DTOP_ADD, cur, tf, true, FALSE, 8},
         {D3DTOP_MODULATE, tex, dif, D3DTOP_ADD, dif, tf, true, FALSE, 8}, true},
        {"colour disabled", {D3DTOP_DISABLE, tex, cur, D3DTOP_MODULATE, tex, tf, true, FALSE, 8},
         {D3DTOP_DISABLE, tf, tf, D3DTOP_SELECTARG1, dif, cur, false, FALSE, 8}, true},
        {"texture nobody reads", {D3DTOP_SELECTARG1, tf, tex, D3DTOP_SELECTARG2, tex, dif, true, FALSE, 8},
         {D3DTOP_SELECTARG1, tf, tex, D3DTOP_SELECTARG2, tex, dif, false, FALSE, 8}, true},
        {"alpha test off or always", {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tex, cur, true, FALSE, 2},
         {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tex, cur, true, TRUE, 8}, true},
        {"operations", {D3DTOP_MODULATE, tex, cur, D3DTOP_SELECTARG1, tex, cur, true, FALSE, 8},
         {D3DTOP_ADD, tex, cur, D3DTOP_SELECTARG1, tex, cur, true, FALSE, 8}, false},
        {"texture read", {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tf, cur, true, FALSE, 8},
         {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tf, cur, false, FALSE, 8}, false},
        {"alpha argument", {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tex, cur, true, FALSE, 8},
         {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tf, cur, true, FALSE, 8}, false},
        {"alpha comparisons", {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tex, cur, true, TRUE, 2},
         {D3DTOP_SELECTARG1, tex, cur, D3DTOP_SELECTARG1, tex, cur, true, TRUE, 5}, false},
    };
    // Only stage 0 and the two alpha-test render states are written into an otherwise default
    // record. Whether a texture is bound is passed to FixedFunctionKey::of directly, not through
    // the record.
    const auto key = [](const Setup& s) {
        d3d9gl::StateRecord record;
        record.setStage(0, D3DTSS_COLOROP, s.colorOp);
        record.setStage(0, D3DTSS_COLORARG1, s.colorArg1);
        record.setStage(0, D3DTSS_COLORARG2, s.colorArg2);
        record.setStage(0, D3DTSS_ALPHAOP, s.alphaOp);
        record.setStage(0, D3DTSS_ALPHAARG1, s.alphaArg1);
        record.setStage(0, D3DTSS_ALPHAARG2, s.alphaArg2);
        record.setRender(D3DRS_ALPHATESTENABLE, s.alphaTest);
        record.setRender(D3DRS_ALPHAFUNC, s.alphaFunc);
        return d3d9gl::FixedFunctionKey::of(record, s.textured).packed();
    };
    // Both directions are checked: equivalent setups must collide, and different ones must not.
    for (const Case& c : cases) EXPECT_EQ(key(c.a) == key(c.b), c.same) << c.name;
}

}  // namespace
}  // namespace d3d9test
