#include "render_support.h"

#include "gfx/bufferrenderable.h"
#include "gfx/rendertarget.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace orvel;
using namespace rendertest;

namespace {

const std::string kTargetCreated = "Log:\tCreating a render target of size 160x90.";

// Remembers each redraw; draws nothing.
class RecordingRenderable final : public BufferRenderable {
public:
    void render(float time, bool clear) override { draws.emplace_back(time, clear); }

    RenderTarget* buffer() { return static_cast<RenderTarget*>(getBuffer()); }

    std::vector<std::pair<float, bool>> draws;
};

using BufferRenderableTest = RenderTest;

TEST_F(BufferRenderableTest, RedrawsOnlyWhenTheTimeMovedByMoreThanAMillisecond) {
    RecordingRenderable renderable;
    renderable.update(0.0f);           // the first update draws: the last time starts at -1
    renderable.update(0.0f, true);     // same time
    renderable.update(0.0005f, true);  // within 0.001
    renderable.update(0.0015f, false);
    renderable.update(0.002f, true);   // within 0.001 of the last redraw
    renderable.update(-0.5f, false);   // backwards counts too
    const std::vector<std::pair<float, bool>> expected{{0.0f, true}, {0.0015f, false}, {-0.5f, false}};
    EXPECT_EQ(renderable.draws, expected);
}

TEST_F(BufferRenderableTest, AStepOfTheFloatMillisecondRedraws) {
    // The step between two float times is compared with the double 0.001: the float nearest to it
    // (0.001000000047) is greater and redraws, the float just below it does not.
    const struct {
        float step;
        bool redraws;
    } cases[] = {{0.001f, true}, {-0.001f, true}, {std::nextafter(0.001f, 0.0f), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        RecordingRenderable renderable;
        renderable.update(0.0f);
        renderable.update(c.step);
        EXPECT_EQ(renderable.draws.size(), c.redraws ? 2u : 1u);
    }
}

TEST_F(BufferRenderableTest, TakesItsBufferOnFirstUseAndGivesItBack) {
    Output made = outputOf([] {
        RecordingRenderable renderable;
        renderable.update(0.0f);
    });
    EXPECT_EQ(made.count(kTargetCreated), 1);
    Output reused = outputOf([] {
        RecordingRenderable idle;  // takes nothing until used
        RecordingRenderable renderable;
        renderable.update(0.0f);
    });
    EXPECT_EQ(reused.count(kTargetCreated), 0);
}

TEST_F(BufferRenderableTest, ClearsColourOnlyWhenAsked) {
    RecordingRenderable renderable;
    fill(renderable.buffer(), 0xFFFF0000);
    renderable.update(1.0f, false);
    EXPECT_EQ(pixelAt(pixelsOf(renderable.buffer()), 10, 10), 0xFFFF0000u);
    renderable.update(2.0f, true);
    EXPECT_EQ(pixelAt(pixelsOf(renderable.buffer()), 10, 10), 0x00000000u);

    // drawToBuffer clears and draws whatever the time, and leaves the last time alone.
    fill(renderable.buffer(), 0xFFFF0000);
    renderable.drawToBuffer(2.0f);
    EXPECT_EQ(pixelAt(pixelsOf(renderable.buffer()), 10, 10), 0x00000000u);
    ASSERT_EQ(renderable.draws.size(), 3u);
    EXPECT_EQ(renderable.draws.back(), std::make_pair(2.0f, false));
    renderable.update(2.0f, true);
    EXPECT_EQ(renderable.draws.size(), 3u);
}

}  // namespace
