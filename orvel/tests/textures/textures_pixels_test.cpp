// What the clears and full-screen routines put on the back buffer, read back pixel by pixel.
// The device keeps OpenGL's rasterisation rule: pixel centres at +0.5.
#include "textures_support.h"

#include "demo/resourcehandler.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"
#include "gfx/texture.h"

#include <algorithm>
#include <cmath>

using namespace orvel;
using textest::EngineTest;
using textest::kHeight;
using textest::kWidth;

namespace {

void drawTexture(ID3dSurface* texture, float alpha, float border, D3DBLEND destBlend) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    device->BeginScene();
    drawFullscreenTexture(texture, alpha, border, D3DBLENDOP_ADD, destBlend, D3DBLEND_SRCALPHA, false);
    device->EndScene();
}

// A texture of one colour; the store's components are blue, green, red, alpha in memory order.
Texture* solidTexture(int32_t width, int32_t height, Vector4 bgra) {
    Texture* texture = ResourceHandler::instance()->createTexture(width, height);
    std::vector<Vector4> pixels(size_t(width) * height, bgra);
    texture->storeRgba(pixels.data());
    return texture;
}

}  // namespace

struct ClearCase {
    const char* name;
    unsigned char alpha, r, g, b;
    uint32_t expected;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class Clears : public EngineTest, public testing::WithParamInterface<ClearCase> {};

// Into an A8R8G8B8 target, whose alpha is kept (the back buffer's X8R8G8B8 reads alpha 255).
TEST_P(Clears, FillTheWholeTarget) {
    const ClearCase& c = GetParam();
    RenderTarget* target = ResourceHandler::instance()->lockRenderTarget(D3DFMT_A8R8G8B8);
    target->set(0);
    clearBuffers(c.alpha, c.r, c.g, c.b);
    target->restore();
    const std::vector<uint32_t> pixels = surfacePixels(target->getD3DInstance());
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), c.expected), ptrdiff_t(pixels.size()));
}

INSTANTIATE_TEST_SUITE_P(Colours, Clears,
                         testing::Values(ClearCase{"opaqueMidGrey", 255, 128, 128, 128, 0xFF808080u},
                                         ClearCase{"transparentBlack", 0, 0, 0, 0, 0x00000000u},
                                         ClearCase{"channelsInPlace", 255, 200, 100, 50, 0xFFC86432u}),
                         [](const testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, FullscreenTextureShowsItsTexelsUnflipped) {
    // Top row red, green; bottom row blue, white (components blue, green, red, alpha).
    Texture* texture = ResourceHandler::instance()->createTexture(2, 2);
    const Vector4 texels[4] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
    texture->storeRgba(texels);
    clearBuffers(255, 0, 0, 0);
    drawTexture(texture, 1.0f, 0.0f, D3DBLEND_INVSRCALPHA);

    const std::vector<uint32_t> pixels = backBuffer();
    auto at = [&](int x, int y) { return pixels.at(size_t(y) * kWidth + x); };
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(kWidth - 1, 0), 0xFF00FF00u);
    EXPECT_EQ(at(0, kHeight - 1), 0xFF0000FFu);
    EXPECT_EQ(at(kWidth - 1, kHeight - 1), 0xFFFFFFFFu);
}

// Over a background of blue 200: red texels whose alpha (texel alpha times the factor alpha)
// blends them in, with the inverse source alpha or one as the destination factor.
struct BlendCase {
    const char* name;
    float texelAlpha;
    float alpha;
    D3DBLEND destBlend;
    int red;
    int blue;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class Blending : public EngineTest, public testing::WithParamInterface<BlendCase> {};

TEST_P(Blending, MixesByTexelAndFactorAlpha) {
    const BlendCase& c = GetParam();
    Texture* texture = solidTexture(4, 4, Vector4(0.0f, 0.0f, 1.0f, c.texelAlpha));
    clearBuffers(255, 0, 0, 200);
    drawTexture(texture, c.alpha, 0.0f, c.destBlend);

    const uint32_t centre = pixel(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(textest::redOf(centre), c.red, 1);
    EXPECT_EQ(textest::greenOf(centre), 0);
    EXPECT_NEAR(textest::blueOf(centre), c.blue, 1);
}

// Factor 0.5 is 127/255; 200 * 128/255 is 100.4.
INSTANTIATE_TEST_SUITE_P(
    Factors, Blending,
    testing::Values(BlendCase{"factorHalf", 1.0f, 0.5f, D3DBLEND_INVSRCALPHA, 127, 100},
                    BlendCase{"texelHalf", 127.5f / 255.0f, 1.0f, D3DBLEND_INVSRCALPHA, 127, 100},
                    BlendCase{"factorAboveOneClamps", 1.0f, 2.0f, D3DBLEND_INVSRCALPHA, 255, 0},
                    BlendCase{"factorBelowZeroClamps", 1.0f, -0.5f, D3DBLEND_INVSRCALPHA, 0, 200},
                    BlendCase{"additive", 1.0f, 0.5f, D3DBLEND_ONE, 127, 200}),
    [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, FullscreenColorReadsOnlyTheAlpha) {
    auto drawOverGrey = [&](const Vector4& color) {
        clearBuffers(255, 128, 128, 128);
        device->BeginScene();
        drawFullscreenColor(color);
        device->EndScene();
        return pixel(kWidth / 2, kHeight / 2);
    };
    const uint32_t white = drawOverGrey(Vector4(1.0f, 1.0f, 1.0f, 0.5f));
    const uint32_t black = drawOverGrey(Vector4(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(white, black);
    EXPECT_NE(white, 0xFF808080u);  // the half-transparent quad did change the grey
}

// A 256 x 256 ramp (red = column, green = row) read back at the four edge midpoints shows which
// texture coordinate each pixel got, so where the quad's corners lie past the viewport.
struct BorderCase {
    const char* name;
    float border;
};

void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }

class Border : public EngineTest, public testing::WithParamInterface<BorderCase> {};

TEST_P(Border, WidensTheQuadByBorderAndBorderOverAspect) {
    constexpr int kRamp = 256;
    Texture* ramp = ResourceHandler::instance()->createTexture(kRamp, kRamp);
    std::vector<Vector4> texels;
    for (int row = 0; row < kRamp; ++row) {
        for (int column = 0; column < kRamp; ++column) {
            texels.emplace_back(0.0f, (row + 0.5f) / 255.0f, (column + 0.5f) / 255.0f, 1.0f);
        }
    }
    ramp->storeRgba(texels.data());
    clearBuffers(255, 0, 0, 0);
    const float bx = GetParam().border;
    drawTexture(ramp, 1.0f, bx, D3DBLEND_INVSRCALPHA);

    // Corners at x = -1 - bx and 1 + bx, y = -1 - by and 1 + by, by = bx / (1366 / 768); the
    // quad's u and v run 0 to 1 between them, v = 0 at the top.
    const float by = bx / (float(kWidth) / float(kHeight));
    auto rampValue = [&](float coordinate) { return std::clamp(coordinate * kRamp - 0.5f, 0.0f, kRamp - 1.0f); };
    auto uAt = [&](int x) { return ((x + 0.5f) / kWidth * 2.0f - 1.0f + 1.0f + bx) / (2.0f + 2.0f * bx); };
    auto vAt = [&](int y) { return (1.0f + by - (1.0f - (y + 0.5f) / kHeight * 2.0f)) / (2.0f + 2.0f * by); };

    const std::vector<uint32_t> pixels = backBuffer();
    auto at = [&](int x, int y) { return pixels.at(size_t(y) * kWidth + x); };
    EXPECT_NEAR(textest::redOf(at(0, kHeight / 2)), rampValue(uAt(0)), 1.0);
    EXPECT_NEAR(textest::redOf(at(kWidth - 1, kHeight / 2)), rampValue(uAt(kWidth - 1)), 1.0);
    EXPECT_NEAR(textest::greenOf(at(kWidth / 2, 0)), rampValue(vAt(0)), 1.0);
    EXPECT_NEAR(textest::greenOf(at(kWidth / 2, kHeight - 1)), rampValue(vAt(kHeight - 1)), 1.0);
}

// Border 0.1: the left pixel samples u = 0.0458 (ramp 11.2), the top row v = 0.0272 (ramp 6.5);
// a vertical extension of border times aspect would give v = 0.076 (ramp 19).
INSTANTIATE_TEST_SUITE_P(Widths, Border, testing::Values(BorderCase{"none", 0.0f}, BorderCase{"tenth", 0.1f}),
                         [](const testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.name); });
