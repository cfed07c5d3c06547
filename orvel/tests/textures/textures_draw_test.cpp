// The device calls of the clears and full-screen drawing routines, in order, and the call texts
// of their failure reports.
#include "textures_support.h"

#include "demo/resourcehandler.h"
#include "gfx/renderutils.h"
#include "gfx/texture.h"

#include <layer/trace.h>

using namespace orvel;
using textest::EngineTest;

namespace {

using Lines = std::vector<std::string>;

// Takes the left list by value, so joining the shared constant lists never changes them.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Depth writes off, the blend triple, clamping, stage-0 alpha from the factor, the factor.
Lines blendStates(int destBlend, const std::string& factor) {
    // The ten calls that every fullscreen routine starts with. The routine's fifth argument
    // becomes D3DRS_DESTBLEND, traced as 6 for D3DBLEND_INVSRCALPHA and 2 for D3DBLEND_ONE, while
    // the source blend is 5 in every case. The factor is printed in decimal: 2130706432 is
    // 0x7F000000 and 4278190080 is 0xFF000000.
    return {"SetRenderState(D3DRS_ZWRITEENABLE, 0)",
            "SetRenderState(D3DRS_SRCBLEND, 5)",
            "SetRenderState(D3DRS_DESTBLEND, " + std::to_string(destBlend) + ")",
            "SetRenderState(D3DRS_BLENDOP, 1)",
            "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)",
            "SetSamplerState(0, D3DSAMP_ADDRESSU, 3)",
            "SetSamplerState(0, D3DSAMP_ADDRESSV, 3)",
            "SetTextureStageState(0, D3DTSS_ALPHAOP, 2)",
            "SetTextureStageState(0, D3DTSS_ALPHAARG1, 3)",
            "SetRenderState(D3DRS_TEXTUREFACTOR, " + factor + ")"};
}

// The texture, transform, filter and depth-write calls made only when a texture is given; the
// cases with a null texture skip all twelve and go straight to the quad. Pointer arguments are
// traced as ptr. The color routine sets no texture state at all: it binds NULL and draws 16-byte
// diffuse vertices.
const Lines kTexturedStates = {"SetTextureStageState(0, D3DTSS_COLOROP, 2)",
                               "SetTextureStageState(0, D3DTSS_COLORARG1, 2)",
                               "SetTextureStageState(0, D3DTSS_ALPHAOP, 4)",
                               "SetTextureStageState(0, D3DTSS_ALPHAARG1, 3)",
                               "SetTextureStageState(0, D3DTSS_ALPHAARG2, 2)",
                               "SetTexture(0, ptr)",
                               "SetTransform(D3DTS_PROJECTION, ptr)",
                               "SetTransform(D3DTS_VIEW, ptr)",
                               "SetTransform(D3DTS_WORLD, ptr)",
                               "SetSamplerState(0, D3DSAMP_MAGFILTER, 2)",
                               "SetSamplerState(0, D3DSAMP_MINFILTER, 2)",
                               "SetRenderState(D3DRS_ZWRITEENABLE, 1)"};

// Cull mode 1 (D3DCULL_NONE), then the position-and-texture-coordinate format, then two triangles
// of 20-byte vertices: three floats of position and two of texture coordinate, as the report text
// sizeof(float) * 5 confirms.
const Lines kQuadDraw = {"SetRenderState(D3DRS_CULLMODE, 1)", "SetFVF(D3DFVF_XYZ|D3DFVF_TEX1)",
                         "DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, ptr, 20)"};

// When the routine's last argument is true, only the draw itself is wrapped in BeginScene and
// EndScene; the state setup stays outside.
const Lines kQuadDrawInOwnScene = {"SetRenderState(D3DRS_CULLMODE, 1)", "SetFVF(D3DFVF_XYZ|D3DFVF_TEX1)",
                                   "BeginScene()", "DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, ptr, 20)", "EndScene()"};

// One parameter of DrawCalls: a case name, the routine call made on a 4 × 4 texture, and the
// traced calls it must make.
struct DrawCase {
    const char* name;
    std::function<void(Texture*)> draw;
    Lines calls;
};

// gtest prints a failing parameter through this, so failures show the case name instead of raw
// bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

// drawTexturedQuad keeps its own order: the colour op comes from its argument (4 for
// D3DTOP_MODULATE), the address clamps follow SetTexture, there are no alpha ops, filters or depth
// writes, and the format is set before culling.
class DrawCalls : public EngineTest, public testing::WithParamInterface<DrawCase> {};

// In the clears case, clearBuffers(255, 128, 64, 32) traces as 0xFF804020. The first argument
// fills the top byte, then 0x80, 0x40 and 0x20 follow in order, matching D3DCOLOR_ARGB(alpha, r,
// g, b) in the report text. clearDepth clears depth only, to 1.
TEST_P(DrawCalls, AreMadeInOrder) {
    Texture* texture = ResourceHandler::instance()->createTexture(4, 4);
    // The texture is created outside the traced block, so the expected lists hold only the
    // routine's own calls.
    const Lines calls = textest::traceOf([&] { GetParam().draw(texture); });
    EXPECT_EQ(calls, GetParam().calls);
}

// Factor alphas: 0.5 gives 0x7F000000, 2.0 gives 0xFF000000, -0.5 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Routines, DrawCalls,
    testing::Values(
        DrawCase{"texturedBlend",
                 [](Texture* t) { drawFullscreenTexture(t, 0.5f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, false); },
                 blendStates(6, "2130706432") + kTexturedStates + kQuadDraw},
        DrawCase{"untexturedAdditiveOwnScene",
                 [](Texture*) { drawFullscreenTexture(nullptr, 2.0f, 0.1f, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_SRCALPHA, true); },
                 blendStates(2, "4278190080") + kQuadDrawInOwnScene},
        DrawCase{"texturedOwnScene",
                 [](Texture* t) { drawFullscreenTexture(t, 1.0f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, true); },
                 blendStates(6, "4278190080") + kTexturedStates + kQuadDrawInOwnScene},
        DrawCase{"d3dTexture",
                 [](Texture* t) { drawFullscreenD3DTexture(t->getD3DInstance(), -0.5f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, false); },
                 blendStates(6, "0") + kTexturedStates + kQuadDraw},
        DrawCase{"d3dTextureNull",
                 [](Texture*) { drawFullscreenD3DTexture(nullptr, 0.5f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_SRCALPHA, false); },
                 blendStates(2, "2130706432") + kQuadDraw},
        DrawCase{"texturedQuad",
                 [](Texture* t) { drawTexturedQuad(t, D3DTOP_MODULATE, Matrix()); },
                 {"SetTextureStageState(0, D3DTSS_COLOROP, 4)", "SetTextureStageState(0, D3DTSS_COLORARG1, 2)",
                  "SetTexture(0, ptr)", "SetSamplerState(0, D3DSAMP_ADDRESSU, 3)",
                  "SetSamplerState(0, D3DSAMP_ADDRESSV, 3)", "SetTransform(D3DTS_PROJECTION, ptr)",
                  "SetTransform(D3DTS_VIEW, ptr)", "SetTransform(D3DTS_WORLD, ptr)",
                  "SetFVF(D3DFVF_XYZ|D3DFVF_TEX1)", "SetRenderState(D3DRS_CULLMODE, 1)",
                  "DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, ptr, 20)"}},
        DrawCase{"color",
                 [](Texture*) { drawFullscreenColor(Vector4(1.0f, 1.0f, 1.0f, 0.5f)); },
                 {"SetRenderState(D3DRS_ZWRITEENABLE, 0)", "SetRenderState(D3DRS_SRCBLEND, 5)",
                  "SetRenderState(D3DRS_DESTBLEND, 6)", "SetRenderState(D3DRS_BLENDOP, 1)",
                  "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)", "SetTextureStageState(0, D3DTSS_ALPHAOP, 2)",
                  "SetTextureStageState(0, D3DTSS_ALPHAARG1, 3)", "SetRenderState(D3DRS_TEXTUREFACTOR, 2130706432)",
                  "SetTexture(0, NULL)", "SetTransform(D3DTS_PROJECTION, ptr)", "SetTransform(D3DTS_VIEW, ptr)",
                  "SetTransform(D3DTS_WORLD, ptr)", "SetRenderState(D3DRS_CULLMODE, 1)",
                  "SetFVF(D3DFVF_XYZ|D3DFVF_DIFFUSE)", "DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, ptr, 16)"}},
        DrawCase{"clears",
                 [](Texture*) { clearBuffers(255, 128, 64, 32); clearDepth(); },
                 {"Clear(0, NULL, D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER, 0xFF804020, 1, 0)",
                  "Clear(0, NULL, D3DCLEAR_ZBUFFER, 0x00000000, 1, 0)"}}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// Every call of a routine fails: the reports name the checked calls by their source texts, in
// order, and the routine goes on to the end. Culling and the scene pair stay unreported.
struct ReportCase {
    // Like DrawCase, except that it holds the call texts the failure reports must name instead of
    // the traced calls.
    const char* name;
    std::function<void(Texture*)> draw;
    Lines texts;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class FailureReports : public EngineTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(FailureReports, NameEveryCheckedCall) {
    Texture* texture = ResourceHandler::instance()->createTexture(4, 4);
    // One injection fails one call, as the window tests show. Twenty is more than any of these
    // routines calls a single method, so every call fails.
    for (const char* method : {"SetRenderState", "SetSamplerState", "SetTextureStageState", "SetTexture",
                               "SetTransform", "SetFVF", "DrawPrimitiveUP", "BeginScene", "EndScene", "Clear"}) {
        for (int i = 0; i < 20; ++i) layer::injectFault(method, D3DERR_INVALIDCALL);
    }
    const textest::Output output = textest::outputOf([&] { GetParam().draw(texture); });
    // Unused faults are cleared so they cannot fail calls in TearDown or in later tests.
    layer::clearFaults();
    EXPECT_EQ(output.failedCalls, GetParam().texts);
    // One debug assertion is expected per report, so the count equals the number of call texts.
    EXPECT_EQ(output.assertions, int(GetParam().texts.size()));
}

// The source texts of the checked calls, in the same order as blendStates. They show that the
// traced numbers are the named constants: 3 for D3DTADDRESS_CLAMP and D3DTA_TFACTOR, 2 for
// D3DTOP_SELECTARG1.
const Lines kBlendTexts = {"device->SetRenderState( D3DRS_ZWRITEENABLE, FALSE )",
                           "device->SetRenderState ( D3DRS_SRCBLEND, srcBlend )",
                           "device->SetRenderState ( D3DRS_DESTBLEND, destBlend )",
                           "device->SetRenderState ( D3DRS_BLENDOP, blendOp )",
                           "device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE )",
                           "device->SetSamplerState( 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP )",
                           "device->SetSamplerState( 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP )",
                           "device->SetTextureStageState ( 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1 )",
                           "device->SetTextureStageState ( 0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR )",
                           "device->SetRenderState( D3DRS_TEXTUREFACTOR, tFactor )"};

// The source texts behind kTexturedStates. The SetTexture text differs depending on whether the
// routine got an engine Texture or a raw Direct3D texture.
Lines texturedTexts(const std::string& setTexture) {
    return {"device->SetTextureStageState ( 0, D3DTSS_COLOROP, D3DTOP_SELECTARG1 )",
            "device->SetTextureStageState ( 0, D3DTSS_COLORARG1, D3DTA_TEXTURE )",
            "device->SetTextureStageState ( 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE )",
            "device->SetTextureStageState ( 0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR )",
            "device->SetTextureStageState ( 0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE )",
            setTexture,
            "device->SetTransform ( D3DTS_PROJECTION, (D3DMATRIX*) &ortho )",
            "device->SetTransform ( D3DTS_VIEW, (D3DMATRIX*) &identity )",
            "device->SetTransform ( D3DTS_WORLD, (D3DMATRIX*) &identity )",
            "device->SetSamplerState ( 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR )",
            "device->SetSamplerState ( 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR )",
            "device->SetRenderState( D3DRS_ZWRITEENABLE, TRUE )"};
}

// CULLMODE, BeginScene and EndScene have no texts here, just as they are the unreported calls in
// kQuadDrawInOwnScene.
const Lines kQuadTexts = {"device->SetFVF( D3DFVF_XYZ | D3DFVF_TEX1 )",
                          "device->DrawPrimitiveUP ( D3DPT_TRIANGLELIST, 2, (void*)verts, sizeof(float) * 5 )"};

// In texturedQuad the colour op text is the argument top and the view transform comes from the
// routine's matrix instead of the identity. The color case sizes its vertices with
// sizeof(ColoredVertex), traced as 16. The clears name their calls through ResourceHandler instead
// of a local device.
INSTANTIATE_TEST_SUITE_P(
    Routines, FailureReports,
    testing::Values(
        ReportCase{"fullscreenTexture",
                   [](Texture* t) { drawFullscreenTexture(t, 1.0f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, true); },
                   kBlendTexts + texturedTexts("device->SetTexture ( 0, texture->getD3DInstance() )") + kQuadTexts},
        ReportCase{"fullscreenD3DTexture",
                   [](Texture* t) { drawFullscreenD3DTexture(t->getD3DInstance(), 1.0f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, true); },
                   kBlendTexts + texturedTexts("device->SetTexture ( 0, texture )") + kQuadTexts},
        ReportCase{"untextured",
                   [](Texture*) { drawFullscreenTexture(nullptr, 1.0f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_SRCALPHA, true); },
                   kBlendTexts + kQuadTexts},
        ReportCase{"texturedQuad",
                   [](Texture* t) { drawTexturedQuad(t, D3DTOP_SELECTARG1, Matrix()); },
                   {"device->SetTextureStageState ( 0, D3DTSS_COLOROP, top )",
                    "device->SetTextureStageState ( 0, D3DTSS_COLORARG1, D3DTA_TEXTURE )",
                    "device->SetTexture ( 0, texture->getD3DInstance() )",
                    "device->SetSamplerState( 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP )",
                    "device->SetSamplerState( 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP )",
                    "device->SetTransform ( D3DTS_PROJECTION, (D3DMATRIX*) &ortho )",
                    "device->SetTransform ( D3DTS_VIEW, (D3DMATRIX*) &matrix )",
                    "device->SetTransform ( D3DTS_WORLD, (D3DMATRIX*) &identity )",
                    "device->SetFVF( D3DFVF_XYZ | D3DFVF_TEX1 )",
                    "device->DrawPrimitiveUP ( D3DPT_TRIANGLELIST, 2, (void*)verts, sizeof(float) * 5 )"}},
        ReportCase{"color",
                   [](Texture*) { drawFullscreenColor(Vector4(0.0f, 0.0f, 0.0f, 1.0f)); },
                   {"device->SetRenderState( D3DRS_ZWRITEENABLE, FALSE )",
                    "device->SetRenderState ( D3DRS_SRCBLEND, D3DBLEND_SRCALPHA )",
                    "device->SetRenderState ( D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA )",
                    "device->SetRenderState ( D3DRS_BLENDOP, D3DBLENDOP_ADD )",
                    "device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE )",
                    "device->SetTextureStageState ( 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1 )",
                    "device->SetTextureStageState ( 0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR )",
                    "device->SetRenderState( D3DRS_TEXTUREFACTOR, tFactor )",
                    "device->SetTexture ( 0, NULL )",
                    "device->SetTransform ( D3DTS_PROJECTION, (D3DMATRIX*) &ortho )",
                    "device->SetTransform ( D3DTS_VIEW, (D3DMATRIX*) &identity )",
                    "device->SetTransform ( D3DTS_WORLD, (D3DMATRIX*) &identity )",
                    "device->SetFVF( D3DFVF_XYZ | D3DFVF_DIFFUSE )",
                    "device->DrawPrimitiveUP ( D3DPT_TRIANGLELIST, 2, (void*)verts, sizeof(ColoredVertex) )"}},
        ReportCase{"clears",
                   [](Texture*) { clearBuffers(255, 128, 128, 128); clearDepth(); },
                   {"ResourceHandler::instance()->getDevice()->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB( alpha, r, g, b ), 1.0f, 0)",
                    "ResourceHandler::instance()->getDevice()->Clear(0, NULL, D3DCLEAR_ZBUFFER, D3DCOLOR_RGBA(0,0,0,0), 1.0f, 0)"}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

}  // namespace
