#include "render_support.h"

#include "demo/resourcehandler.h"
#include "gfx/bloomeffect.h"
#include "gfx/motionblureffect.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"

#include <string>
#include <vector>

using namespace orvel;
using namespace rendertest;

namespace {

const std::string kTargetCreated = "Log:\tCreating a render target of size 160x90.";

// A renderable whose buffer the test paints.
class Picture final : public BufferRenderable {
public:
    void render(float, bool) override {}
    RenderTarget* buffer() { return static_cast<RenderTarget*>(getBuffer()); }
};

RenderTarget* bufferOf(BufferRenderable& renderable) { return static_cast<RenderTarget*>(renderable.getBuffer()); }

using PostEffectTest = RenderTest;

TEST_F(PostEffectTest, BloomSpreadsABrightSpotIntoItsSurroundings) {
    Picture picture;
    fill(picture.buffer(), 0xFF000000);
    fillRect(picture.buffer(), 0xFFFFFFFF, 78, 43, 4, 4);

    BloomEffect bloom(&picture, 0.05f, 16, 2.0f, 1.0f);
    std::vector<std::string> calls;
    Output output = outputOf([&] { calls = traceOf([&] { bloom.update(0.0f, true); }); });
    EXPECT_TRUE(output.failedCalls.empty());
    EXPECT_EQ(callsOf(calls, "BeginScene").size(), 1u);
    EXPECT_EQ(callsOf(calls, "EndScene").size(), 1u);

    const auto source = pixelsOf(picture.buffer());
    const auto bloomed = pixelsOf(bufferOf(bloom));
    EXPECT_EQ(redOf(pixelAt(source, 86, 45)), 0);
    EXPECT_GT(redOf(pixelAt(bloomed, 86, 45)), 0);   // beside the spot
    EXPECT_GT(redOf(pixelAt(bloomed, 80, 48)), 0);   // below it
    EXPECT_GT(redOf(pixelAt(bloomed, 80, 45)), 64);  // the spot itself stays bright
    EXPECT_EQ(pixelAt(bloomed, 10, 10) & 0x00FFFFFFu, 0u);  // far away it stays black
}

// The temporary target goes back to the pool after every render: a second bloom needs only its
// own buffer, which is the one the first bloom gave back.
TEST_F(PostEffectTest, BloomGivesItsTemporaryTargetBack) {
    Picture picture;
    picture.getBuffer();
    Output first = outputOf([&] {
        BloomEffect bloom(&picture, 0.01f, 16, 2.0f, 1.0f);
        bloom.update(0.0f, true);
    });
    EXPECT_EQ(first.count(kTargetCreated), 2);  // its buffer and the temporary
    Output second = outputOf([&] {
        BloomEffect bloom(&picture, 0.01f, 0, 2.0f, 1.0f);
        bloom.update(0.0f, true);
        BloomEffect another(&bloom, 0.01f, 16, 2.0f, 1.0f);
        another.update(0.0f, true);
    });
    EXPECT_EQ(second.count(kTargetCreated), 1);
}

// Drawn as the composer adds its second bloom, a bloom adds its picture once times its alpha:
// the passes neither weight it again nor raise the glow a second time. An even grey stays
// itself under the blur; above the threshold its glow adds (0.702 gains 0.0457 at power 2).
TEST_F(PostEffectTest, BloomAddsItsPictureOnceAtItsAlpha) {
    const struct {
        D3DCOLOR grey;
        float alpha;
        int expectedRed;
    } cases[] = {{0xFF808080, 1.0f, 128}, {0xFF808080, 0.5f, 64}, {0xFFB3B3B3, 1.0f, 191}, {0xFFB3B3B3, 0.5f, 95}};
    for (const auto& c : cases) {
        Picture picture, canvas;
        fill(picture.buffer(), c.grey);
        fill(canvas.buffer(), 0xFF000000);
        BloomEffect bloom(&picture, 0.02f, 16, 2.0f, c.alpha);
        Output output = outputOf([&] {
            bloom.update(0.0f, true);
            canvas.buffer()->set(0);
            drawFullscreenTexture(bloom.getBuffer(), c.alpha, 0.0f, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_SRCALPHA,
                                  true);
            canvas.buffer()->restore();
        });
        EXPECT_TRUE(output.failedCalls.empty());
        EXPECT_NEAR(redOf(pixelAt(pixelsOf(canvas.buffer()), 80, 45)), c.expectedRed, 3)
            << std::hex << c.grey << std::dec << " alpha " << c.alpha;
    }
}

TEST_F(PostEffectTest, MotionBlurSmearsAlongItsBlurMap) {
    Picture image, velocity, depth;
    fill(image.buffer(), 0xFF000000);
    fillRect(image.buffer(), 0xFFFFFFFF, 79, 0, 2, kHeight);
    // Red above mid-grey is a velocity to the right; blue marks the map as written.
    fill(velocity.buffer(), 0xFFC080FF);
    fill(depth.buffer(), 0xFF808080);

    const struct {
        ID3dSurface* blurMap;
        ID3dSurface* depthTex;
        bool smeared;
    } cases[] = {{velocity.buffer(), depth.buffer(), true}, {nullptr, nullptr, false}};
    for (const auto& c : cases) {
        MotionblurEffect blur(image.buffer(), c.blurMap, c.depthTex, 1.0f);
        std::vector<std::string> calls;
        Output output = outputOf([&] { calls = traceOf([&] { blur.update(0.0f, true); }); });
        EXPECT_TRUE(output.failedCalls.empty());
        EXPECT_EQ(callsOf(calls, "BeginScene").size(), 1u);
        EXPECT_EQ(callsOf(calls, "DrawPrimitiveUP").size(), 1u);
        EXPECT_EQ(callsOf(calls, "EndScene").size(), 1u);

        const auto blurred = pixelsOf(bufferOf(blur));
        EXPECT_GT(redOf(pixelAt(blurred, 80, 45)), 0);
        EXPECT_EQ(redOf(pixelAt(blurred, 86, 45)) > 0, c.smeared) << "blur map " << (c.blurMap != nullptr);
        EXPECT_EQ(redOf(pixelAt(blurred, 40, 45)), 0);
    }
}

}  // namespace
