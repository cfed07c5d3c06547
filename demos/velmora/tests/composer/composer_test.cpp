// The scene composer: its frame set-up, matrix stack, lights, particle systems and rendering.
#include "loader_support.h"
#include "scenecomposer.h"

#include "core/matrix_kinds.h"
#include "demo/resourcehandler.h"
#include "gfx/bloomeffect.h"
#include "gfx/camera.h"
#include "gfx/dummynode.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"
#include "gfx/nodepointlight.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"
#include "gfx/scene.h"
#include "gfx/sceneroot.h"
#include "gfx/texture.h"
#include "gfx/textureparticlesystem.h"
#include "gfx/vertex.h"

#include <layer/d3d9_testing.h>
#include <read_back.h>

#include <cstring>
#include <vector>

using namespace orvel;
using loadertest::kHeight;
using loadertest::kWidth;
using loadertest::outputOf;

namespace {

// Compares the raw bytes, so the matrices match only when every float is bit-identical: 0.0f and
// -0.0f count as different.
bool sameMatrix(const Matrix& a, const Matrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What the composer handed to the output callback (a bloom is gone once render returns: its
// radius is kept), and the middle pixel of its buffer then.
BufferRenderable* handedOver = nullptr;
// Both values are captured inside the callback and reset in SetUp, so each test sees only its own
// render.
float handedOverBloomRadius = 0.0f;
uint32_t handedOverMiddle = 0;

// Reads mip level 0 of the texture and returns its centre pixel. For a 4×2 surface that is index
// (2/2)·4 + 4/2 = 6. It returns 0 when the surface cannot be obtained or the readback is empty,
// which looks the same as a transparent black pixel.
uint32_t middleOf(IDirect3DTexture9* texture) {
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(texture->GetSurfaceLevel(0, &surface))) return 0;
    UINT width = 0, height = 0;
    const std::vector<uint32_t> pixels = layer::readSurface(surface, &width, &height);
    // GetSurfaceLevel adds a reference to the surface, so it is released once the pixels are
    // copied out.
    surface->Release();
    return pixels.empty() ? 0 : pixels[(height / 2) * width + width / 2];
}

// Used as the composer's output callback. The pointer is stored only for identity checks, because
// the object may be gone once render returns. The bloom radius and centre pixel are copied while
// it still exists, and the radius stays 0 for non-bloom sources.
void keepOutput(BufferRenderable* source) {
    handedOver = source;
    auto* bloom = dynamic_cast<BloomEffect*>(source);
    handedOverBloomRadius = bloom ? bloom->radius : 0.0f;
    handedOverMiddle = middleOf(source->getBuffer()->getD3DInstance());
}

// Render callback used to see whether drawing done during the scene's render survives on the back
// buffer.
void paintRed(Scene*) { clearBuffers(255, 255, 0, 0); }

using enginetest::blueOf;
using enginetest::redOf;

class ComposerTest : public loadertest::EngineTest {
protected:
    // The capture globals live outside the fixture, so they are zeroed here before every test.
    void SetUp() override {
        loadertest::EngineTest::SetUp();
        handedOver = nullptr;
        handedOverBloomRadius = 0.0f;
        handedOverMiddle = 0;
    }

    // Fills the back buffer with opaque blue.
    void clearBackBuffer() { device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0); }

    // Reads the whole back buffer from the device and returns the centre pixel, or 0 if nothing
    // could be read.
    uint32_t backBufferMiddle() {
        UINT width = 0, height = 0;
        const std::vector<uint32_t> pixels = layer::readBackBuffer(device, &width, &height);
        return pixels.empty() ? 0 : pixels[(height / 2) * width + width / 2];
    }

    // A square at z = 5 that fills the composer camera's view, both windings.
    Mesh* wall() {
        // The vertices are deleted right after setGpuData, so the mesh must not keep pointers to
        // them.
        Mesh* mesh = new Mesh(4, 4);
        std::vector<VertexBase*> vertices;
        for (Vector3 p : {Vector3(-20, -20, 5), Vector3(20, -20, 5), Vector3(-20, 20, 5), Vector3(20, 20, 5)}) {
            Vertex* vertex = new Vertex(p);
            vertex->normal = Vector3(0.0f, 0.0f, -1.0f);
            vertices.push_back(vertex);
        }
        // Twelve indices make four triangles: (0,1,2) and (2,1,3) cover the square, and (0,2,1)
        // and (2,3,1) repeat it in reverse winding.
        std::vector<INDEX> indices = {0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1};
        mesh->setGpuData(&vertices, &indices);
        for (VertexBase* vertex : vertices) delete vertex;
        return mesh;
    }

    void aimAtTheWall(SceneComposer& composer) {
        // Puts the eye at the origin looking along +z with y up, so the camera faces the wall at z
        // = 5 head on.
        composer.lookAt(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f));
    }
};

}  // namespace

// Construction must raise no assertion and build a scene with a camera (near 1, far 100) and light
// 0 as the root's only child. The other lights must exist unattached, with one identity matrix on
// the stack and empty node and child lists.
TEST_F(ComposerTest, ConstructionLeavesAFrameWithTheCameraAndLightZero) {
    SceneComposer* composer = nullptr;
    const auto output = outputOf([&] { composer = new SceneComposer(); });
    EXPECT_EQ(output.assertions, 0);

    ASSERT_NE(composer->scene, nullptr);
    EXPECT_EQ(composer->scene->getCamera(), composer->camera);
    EXPECT_EQ(composer->camera->getZNear(), 1.0f);
    EXPECT_EQ(composer->camera->getZFar(), 100.0f);
    // Builds an independent camera with the same arguments so the composer's projection can be
    // compared with it bit for bit.
    PerspectiveCamera expected(1.3f, 1.0f, 100.0f);
    EXPECT_TRUE(sameMatrix(composer->camera->getProjection(), expected.getProjection()));

    INode& root = composer->scene->getRoot()->rootNode;
    EXPECT_EQ(root.getChildCount(), 1);
    EXPECT_EQ(root.getChild(0), composer->lights[0]);
    // Every light slot must be filled, although only lights[0] is attached to the root.
    for (NodePointlight* light : composer->lights) ASSERT_NE(light, nullptr);
    EXPECT_EQ(composer->lights[0]->getColor().w, 1.0f);
    EXPECT_EQ(composer->lights[0]->attLin, 1.0f);
    EXPECT_EQ(composer->lights[0]->attQuad, 10.0f);

    ASSERT_EQ(composer->matrixStack.size(), 1u);
    EXPECT_TRUE(sameMatrix(composer->matrixStack.back(), Matrix()));
    EXPECT_TRUE(composer->nodes.empty());
    EXPECT_TRUE(composer->children.empty());
    EXPECT_EQ(composer->outputAlpha, 1.0f);
    EXPECT_EQ(composer->bloomRadius, 0.0f);
    EXPECT_EQ(composer->bloom2Alpha, 0.0f);
    delete composer;
}

// loadMatrix(r) then multMatrix(t) leaves t * r on top, so multMatrix pre-multiplies the top.
// pushMatrix saves a copy that popMatrix brings back: the first instance gets t * top, and the
// second gets the restored top.
TEST_F(ComposerTest, MatrixStackPlacesMeshInstances) {
    SceneComposer composer;
    const Matrix r = RotationYMatrix(0.5f);
    const Matrix t = TranslationMatrix(Vector3(1.0f, 2.0f, 3.0f));
    composer.loadMatrix(r);
    composer.multMatrix(t);
    // loadMatrix and multMatrix change the top in place without pushing, so the stack still holds
    // one matrix.
    ASSERT_EQ(composer.matrixStack.size(), 1u);
    EXPECT_TRUE(sameMatrix(composer.matrixStack.back(), t * r));

    Mesh* mesh = wall();
    const Matrix top = composer.matrixStack.back();
    composer.pushMatrix();
    composer.multMatrix(t);
    composer.addMeshInstance(mesh);
    composer.popMatrix();
    composer.addMeshInstance(mesh);

    ASSERT_EQ(composer.nodes.size(), 2u);
    EXPECT_TRUE(sameMatrix(composer.nodes[0]->getTransform(), t * top));
    EXPECT_TRUE(sameMatrix(composer.nodes[1]->getTransform(), top));
    // Each added node must be a MeshInstance over the shared mesh and must sit under the scene
    // root.
    for (INode* node : composer.nodes) {
        ASSERT_NE(dynamic_cast<MeshInstance*>(node), nullptr);
        EXPECT_EQ(node->getChild(0), mesh);
        EXPECT_TRUE(composer.scene->getRoot()->rootNode.hasDescendant(node));
    }

    // A reset deletes the instances; the mesh is the caller's and loses its parents.
    composer.reset();
    EXPECT_TRUE(composer.nodes.empty());
    EXPECT_EQ(mesh->getParent(0), nullptr);
    delete mesh;
}

// Turning a light on twice attaches it once, and turning it off detaches it. A reset goes back to
// light 0 alone.
TEST_F(ComposerTest, LightsGoInOnceAndComeBackAtReset) {
    SceneComposer composer;
    INode* root = &composer.scene->getRoot()->rootNode;
    composer.setLight(2, true);
    composer.setLight(2, true);
    EXPECT_EQ(root->getChildCount(), 2);
    composer.setLight(0, false);
    EXPECT_EQ(root->getChildCount(), 1);
    EXPECT_FALSE(root->hasDescendant(composer.lights[0]));

    composer.reset();
    // The root is fetched again because a reset can replace the scene.
    root = &composer.scene->getRoot()->rootNode;
    EXPECT_EQ(root->getChildCount(), 1);
    EXPECT_TRUE(root->hasDescendant(composer.lights[0]));
    EXPECT_FALSE(root->hasDescendant(composer.lights[2]));
}

// A particle system lives in the particleSystems map under its id, across frames. Only a per-frame
// node that wraps it is added to nodes, and render drops that node while the system keeps its
// particles.
TEST_F(ComposerTest, ParticleSystemsOutliveTheFrameAndAreReplacedByDeletion) {
    SceneComposer composer;
    composer.createParticleSystem(3, 2, nullptr, 0);
    auto* first = dynamic_cast<TextureParticleSystem*>(composer.particleSystems.at(3));
    ASSERT_NE(first, nullptr);
    Particle particle;
    EXPECT_EQ(composer.addParticle(3, particle), 0);
    EXPECT_EQ(composer.addParticle(3, particle), 1);
    // With 2 as the second argument of createParticleSystem, slots 0 and 1 are handed out and the
    // third add returns -1.
    EXPECT_EQ(composer.addParticle(3, particle), -1);

    composer.addParticleSystem(3);
    composer.addParticleSystem(99);  // no system under that id
    ASSERT_EQ(composer.nodes.size(), 1u);
    EXPECT_EQ(composer.nodes[0]->getChild(0), first);

    // Rendering with no callback still ends the frame and empties nodes.
    composer.render(nullptr, 1.0f, true);
    EXPECT_TRUE(composer.nodes.empty());
    EXPECT_EQ(composer.particleSystems.at(3), first);
    EXPECT_EQ(first->getParticleAmount(), 2);
    composer.clearParticles(3);
    EXPECT_EQ(first->getParticleAmount(), 0);

    // The old system is deleted, which detaches it from a parent that still lists it.
    DummyNode holder;
    holder.addChild(first);
    // Creating a system under an id already in use deletes the old one, which removes it from
    // holder. holder lives on the stack and must not delete first again.
    composer.createParticleSystem(3, 5, nullptr, 1);
    EXPECT_EQ(holder.getChildCount(), 0);
    EXPECT_NE(composer.particleSystems.at(3), nullptr);
}

// Particle calls for an id with no system must return -1 or do nothing, without assertions,
// message boxes or log lines.
TEST_F(ComposerTest, ParticlesForAnIdWithoutASystemAreIgnoredSilently) {
    SceneComposer composer;
    composer.createParticleSystem(3, 2, nullptr, 0);
    composer.addParticle(3, Particle());
    int slot = 0;
    const auto out = outputOf([&] {
        slot = composer.addParticle(4, Particle());
        composer.clearParticles(4);
    });
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(out.assertions, 0);
    EXPECT_TRUE(out.boxes.empty());
    EXPECT_TRUE(out.log.empty());
    // A count of 0 shows the lookups for id 4 did not insert an empty entry into the map.
    EXPECT_EQ(composer.particleSystems.count(4), 0u);
    EXPECT_EQ(dynamic_cast<TextureParticleSystem*>(composer.particleSystems.at(3))->getParticleAmount(), 1);
}

// The back buffer starts opaque blue and paintRed runs during render, which hands the scene itself
// to the callback. With clear the centre stays fully blue; without clear it ends fully red with no
// blue.
TEST_F(ComposerTest, RenderCallbackDrawingStaysBehindTheSceneUnlessTheSceneClears) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        SceneComposer composer;
        composer.renderCallback = paintRed;
        Scene* scene = composer.scene;
        clearBackBuffer();
        const auto output = outputOf([&] { composer.render(keepOutput, 1.0f, clear); });
        EXPECT_EQ(output.assertions, 0);
        EXPECT_EQ(handedOver, scene);
        EXPECT_NE(composer.scene, scene);  // reset
        const uint32_t middle = backBufferMiddle();
        if (clear) {
            EXPECT_EQ(blueOf(middle), 255) << std::hex << middle;
        } else {
            EXPECT_EQ(redOf(middle), 255) << std::hex << middle;
            EXPECT_EQ(blueOf(middle), 0) << std::hex << middle;
        }
    }
}

// Only a positive bloom radius hands a BloomEffect to the callback, carrying that radius. A radius
// of 0 or -1 hands over the scene, even with a bloom2 alpha of 0.5.
TEST_F(ComposerTest, BloomPassesDecideWhatTheCallbackGets) {
    struct Case {
        float bloomRadius;
        float bloom2Alpha;
        bool bloomHandedOver;
    };
    for (const Case& c : {Case{0.0f, 0.0f, false}, Case{-1.0f, 0.5f, false}, Case{0.5f, 0.0f, true},
                          Case{0.5f, 0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << c.bloomRadius << " " << c.bloom2Alpha);
        SceneComposer composer;
        composer.setBloom(c.bloomRadius);
        composer.setBloom2(c.bloom2Alpha, 0.02f, 2.0f);
        Scene* scene = composer.scene;
        // keepOutput copies the radius during the callback because the bloom is gone once render
        // returns.
        const auto output = outputOf([&] { composer.render(keepOutput, 1.0f, true); });
        EXPECT_EQ(output.assertions, 0);
        if (c.bloomHandedOver) {
            EXPECT_NE(handedOver, scene);
            EXPECT_EQ(handedOverBloomRadius, c.bloomRadius);
        } else {
            EXPECT_EQ(handedOver, scene);
        }
    }
}

// The child's wall must land in the parent's buffer, giving a non-black centre there. The screen
// must stay at the blue clear colour, and afterwards the parent's child list and the child's nodes
// must be empty.
TEST_F(ComposerTest, ChildDrawsIntoTheParentsBufferNotOntoTheScreen) {
    Mesh* mesh = wall();
    SceneComposer child;
    aimAtTheWall(child);
    child.addMeshInstance(mesh);
    SceneComposer parent;
    parent.setOutputAlpha(0.0f);  // the parent's own output leaves the screen as it is
    parent.addChild(&child);

    clearBackBuffer();
    const auto output = outputOf([&] { parent.render(keepOutput, 1.0f, true); });
    EXPECT_EQ(output.assertions, 0);
    // Masking off the alpha byte means any non-zero colour channel counts as drawn.
    EXPECT_NE(handedOverMiddle & 0x00FFFFFFu, 0u) << std::hex << handedOverMiddle;
    EXPECT_EQ(backBufferMiddle(), 0xFF0000FFu) << std::hex << backBufferMiddle();
    EXPECT_TRUE(parent.children.empty());
    EXPECT_TRUE(child.nodes.empty());
    delete mesh;
}

// After first.shareDepthStencil(&second), binding either composer's render target must leave the
// device with the same depth-stencil surface.
TEST_F(ComposerTest, SharedDepthStencilIsTheOthersSurface) {
    SceneComposer first;
    SceneComposer second;
    first.shareDepthStencil(&second);

    auto depthOf = [&](SceneComposer& composer) {
        // set(0) binds the target so the device reports its depth surface, and restore puts the
        // earlier targets back. GetDepthStencilSurface adds a reference, released at once; the
        // pointer is then used only for comparison.
        auto* target = dynamic_cast<RenderTarget*>(composer.scene->getBuffer());
        target->set(0);
        IDirect3DSurface9* surface = nullptr;
        device->GetDepthStencilSurface(&surface);
        target->restore();
        if (surface) surface->Release();
        return surface;
    };
    IDirect3DSurface9* shared = depthOf(second);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(depthOf(first), shared);
}

// The path is relative, so the test depends on the working directory containing data/gravel.jpg.
TEST_F(ComposerTest, LoadTextureForwardsToTheResourceHandler) {
    Texture* texture = SceneComposer::loadTexture(FileName("data/gravel.jpg"));
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->getWidth(), 0);
}
