/*
 * Tests the scene's buffers, update timing, light collection, tree walk and frame structure.
 * ProbeNode stands in for a drawable node: its render records its name, the translation of the
 * parent world matrix it receives and the scene's motion matrix at that moment. SceneTest places a
 * camera at -5 on Z, looking at the origin, before each test. Buffer reuse is checked by counting
 * kTargetCreated in a block's output; a count of zero means existing targets were handed out
 * again.
 */
#include "render_support.h"

#include "core/matrix_kinds.h"
#include "gfx/camera.h"
#include "gfx/dummynode.h"
#include "gfx/nodepointlight.h"
#include "gfx/rendertarget.h"
#include "gfx/scene.h"
#include "gfx/sceneroot.h"
#include "gfx/textureparticlesystem.h"

#include <string>
#include <vector>

using namespace orvel;
using namespace rendertest;

namespace {

const std::string kTargetCreated = "Log:\tCreating a render target of size 160x90.";

// Compares all 16 elements within 1e-5 and names the index that fails.
void expectNear(const Matrix& actual, const Matrix& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

// A particle system without particles, whose box is inverted, that remembers its draws.
class ProbeNode final : public TextureParticleSystem {
public:
    struct Draw {
        std::string name;
        Vector3 parentTranslation;
        Matrix motion;
    };

    // Keeps a reference to the caller's vector, which must outlive the probe.
    explicit ProbeNode(std::vector<Draw>& draws_) : TextureParticleSystem(1, nullptr, 0), draws(draws_) {}

    void render(const Matrix& parentWorld) override {
        // The motion matrix is read at draw time, so each record holds the motion of the path
        // being drawn.
        draws.push_back({getName(), parentWorld.getTranslation(), currentScene->getNodeMotionMatrix()});
    }

private:
    std::vector<Draw>& draws;
};

class SceneTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        camera.set(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    }

    PerspectiveCamera camera{1.0f, 1.0f, 100.0f};
};

TEST_F(SceneTest, HoldsTwoAuxiliaryBuffersAndGivesEveryBufferBack) {
    Output made = outputOf([] {
        Scene scene;
        EXPECT_NE(scene.getDepthBuffer(), nullptr);
        EXPECT_NE(scene.getExtraBuffer(), nullptr);
        EXPECT_NE(scene.getDepthBuffer(), scene.getExtraBuffer());
        EXPECT_EQ(scene.getVelocityBuffer(), nullptr);
        scene.getBuffer();
        scene.setVelocityBuffer(true);
        RenderTarget* velocity = scene.getVelocityBuffer();
        scene.setVelocityBuffer(true);  // already on: keeps the one it has
        EXPECT_EQ(scene.getVelocityBuffer(), velocity);
    });
    // Four creations: the depth, extra, own and velocity buffers. Turning velocity on a second
    // time adds none.
    EXPECT_EQ(made.count(kTargetCreated), 4);

    Output reused = outputOf([] {
        Scene scene;
        scene.getBuffer();
        scene.setVelocityBuffer(false);  // without a velocity buffer: nothing to give back
        scene.setVelocityBuffer(true);
        scene.setVelocityBuffer(false);
        EXPECT_EQ(scene.getVelocityBuffer(), nullptr);
        scene.setVelocityBuffer(true);
    });
    // Every target of the first scene was given back, so this scene creates none, even across
    // turning velocity off and on.
    EXPECT_EQ(reused.count(kTargetCreated), 0);
    EXPECT_TRUE(reused.assertionTexts().empty());
}

TEST_F(SceneTest, TransformPassRunsOnlyWhenTheTimeMovedByMoreThanTenMilliseconds) {
    Scene scene;
    scene.setCamera(&camera);
    DummyNode& root = scene.getRoot()->rootNode;
    const Matrix view = camera.getView();

    // After a render the motion matrix is the root's, the last node the walks visit.
    scene.render(0.0f, false);
    // The first render runs the transform pass, so the last update time becomes 0. Delta time
    // reads 1.
    EXPECT_EQ(scene.getLastUpdateTime(), 0.0f);
    EXPECT_EQ(scene.getDeltaTime(), 1.0f);
    expectNear(scene.getNodeMotionMatrix(), view - Matrix());  // first pass: previous is the identity

    root.setTransform(TranslationMatrix(Vector3(1.0f, 0.0f, 0.0f)));
    // 8 ms after the last pass is within 10 ms. The time advances, but the last update time, the
    // delta and the motion stay, so the root's new translation is not seen yet.
    scene.render(0.008f, false);
    EXPECT_EQ(scene.getTime(), 0.008f);
    EXPECT_EQ(scene.getLastUpdateTime(), 0.0f);
    EXPECT_EQ(scene.getDeltaTime(), 1.0f);
    expectNear(scene.getNodeMotionMatrix(), view - Matrix());

    // 20 ms is past the threshold, so the pass runs with a delta of 0.02. The motion is the new
    // world-view minus the previous one, which was view.
    scene.render(0.02f, false);
    EXPECT_EQ(scene.getLastUpdateTime(), 0.02f);
    EXPECT_EQ(scene.getDeltaTime(), 0.02f);
    expectNear(scene.getNodeMotionMatrix(), TranslationMatrix(Vector3(1.0f, 0.0f, 0.0f)) * view - view);

    scene.render(0.04f, false);
    // Nothing has moved since the last pass, so the motion is zero.
    expectNear(scene.getNodeMotionMatrix(), Matrix() - Matrix());
}

TEST_F(SceneTest, CollectsTheLightsOfTheTreeAtEveryRender) {
    Scene scene;
    scene.setCamera(&camera);
    DummyNode group;
    group.setTransform(TranslationMatrix(Vector3(0.0f, 0.0f, 2.0f)));
    NodePointlight registered(Vector3(1.0f, 0.0f, 0.0f), Vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 1.0f, 10.0f, 10.0f);
    group.addChild(&registered);
    scene.addNode(&group);
    NodePointlight attachedLater(Vector3(0.0f, 3.0f, 0.0f), Vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 1.0f, 10.0f, 10.0f);
    // Added after the group joined the scene, and still found, because lights are collected at
    // each render.
    group.addChild(&attachedLater);

    scene.render(0.0f, false);
    ASSERT_EQ(scene.getLights().size(), 2u);
    EXPECT_EQ(scene.getLights()[0].first, &registered);
    // The world position is the light's own (1, 0, 0) plus the group's (0, 0, 2).
    EXPECT_EQ(scene.getLights()[0].second.getTranslation(), Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(scene.getLights()[1].first, &attachedLater);
    EXPECT_EQ(scene.getLights()[1].second.getTranslation(), Vector3(0.0f, 3.0f, 2.0f));

    scene.removeNode(&group);
    scene.render(0.0f, false);  // collected even when the transforms are not recomputed
    EXPECT_TRUE(scene.getLights().empty());
}

// A node under two parents is drawn once per path, children before their parent, each time with
// the parent's world matrix and the motion of that path.
TEST_F(SceneTest, DrawsEveryPathThroughTheTreeChildrenFirst) {
    std::vector<ProbeNode::Draw> draws;
    Scene scene;
    scene.setCamera(&camera);
    DummyNode left, right;
    left.setTransform(TranslationMatrix(Vector3(1.0f, 0.0f, 0.0f)));
    right.setTransform(TranslationMatrix(Vector3(0.0f, 2.0f, 0.0f)));
    ProbeNode shared(draws), child(draws);
    shared.setName("shared");
    child.setName("child");
    shared.setTransform(TranslationMatrix(Vector3(0.0f, 0.0f, 3.0f)));
    shared.addChild(&child);
    left.addChild(&shared);
    right.addChild(&shared);
    scene.addNode(&left);
    scene.addNode(&right);

    scene.render(0.0f, false);
    // shared hangs under both left and right, and child under shared. That makes two paths with
    // two draws each.
    ASSERT_EQ(draws.size(), 4u);
    const struct {
        const char* name;
        Vector3 parentTranslation;
    } expected[] = {{"child", Vector3(1.0f, 0.0f, 3.0f)},
                    {"shared", Vector3(1.0f, 0.0f, 0.0f)},
                    {"child", Vector3(0.0f, 2.0f, 3.0f)},
                    {"shared", Vector3(0.0f, 2.0f, 0.0f)}};
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].name, expected[i].name) << i;
        EXPECT_EQ(draws[i].parentTranslation, expected[i].parentTranslation) << i;
    }
    const Matrix view = camera.getView();
    const Matrix sharedLocal = shared.getTransform();
    // Each path's motion is its world-view minus the identity, as on a first pass.
    expectNear(draws[1].motion, sharedLocal * left.getTransform() * view - Matrix());
    expectNear(draws[3].motion, sharedLocal * right.getTransform() * view - Matrix());
}

TEST_F(SceneTest, ClearsItsBuffersAndDrawsInsideOneDeviceScene) {
    Scene scene;
    scene.setCamera(&camera);
    scene.setVelocityBuffer(true);
    RenderTarget* own = static_cast<RenderTarget*>(scene.getBuffer());
    for (RenderTarget* target : {own, scene.getVelocityBuffer(), scene.getDepthBuffer(), scene.getExtraBuffer()}) {
        // Every target is filled red so that any clear shows up.
        fill(target, 0xFFFF0000);
    }

    const std::vector<std::string> calls = traceOf([&] { scene.render(0.0f, false); });
    for (RenderTarget* target : {scene.getVelocityBuffer(), scene.getDepthBuffer(), scene.getExtraBuffer()}) {
        // With clear false, the auxiliary buffers are still cleared to mid-grey while the scene's
        // own buffer keeps its red.
        EXPECT_EQ(pixelAt(pixelsOf(target), 7, 7), 0xFF808080u);
    }
    EXPECT_EQ(pixelAt(pixelsOf(own), 7, 7), 0xFFFF0000u);
    EXPECT_EQ(callsOf(calls, "BeginScene").size(), 1u);
    EXPECT_EQ(callsOf(calls, "EndScene").size(), 1u);
    EXPECT_EQ(calls.back(), "EndScene()");

    scene.render(1.0f, true);
    // With clear true, the own buffer is cleared to zero as well.
    EXPECT_EQ(pixelAt(pixelsOf(own), 7, 7), 0x00000000u);
}

TEST_F(SceneTest, WithoutACameraReportsAndDrawsNothing) {
    Scene scene;
    std::vector<std::string> calls;
    Output output = outputOf([&] { calls = traceOf([&] { scene.render(0.0f, true); }); });
    // The missing camera raises a single assertion, and no device scene begins.
    EXPECT_EQ(output.assertionTexts(), std::vector<std::string>{"sceneCamera"});
    EXPECT_TRUE(callsOf(calls, "BeginScene").empty());

    output = outputOf([&] { scene.todo(0); });
    EXPECT_EQ(output.assertionTexts(), std::vector<std::string>{"!\"todo\""});
}

}  // namespace
