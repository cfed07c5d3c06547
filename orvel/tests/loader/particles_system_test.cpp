// The textured particle system: slots, box, depth sort, vertex fill and draw.
#include "loader_support.h"

#include "demo/resourcehandler.h"
#include "core/matrix_kinds.h"
#include "gfx/camera.h"
#include "gfx/effecthandler.h"
#include "gfx/inodekind.h"
#include "gfx/rendertarget.h"
#include "gfx/scene.h"
#include "gfx/texture.h"
#include "gfx/textureparticlesystem.h"

#include <layer/d3d9_testing.h>
#include <read_back.h>

#include <cstring>
#include <vector>

using namespace orvel;
using loadertest::callsOf;
using loadertest::outputOf;
using loadertest::traceOf;

namespace {

// Builds a particle record at a position with the two parameters set; param1 defaults to 0.5,
// param2 to 0, and every other field keeps what Particle's default construction gives.
Particle particleAt(Vector3 position, float param1 = 0.5f, float param2 = 0.0f) {
    Particle particle;
    particle.param1 = param1;
    particle.param2 = param2;
    particle.position = position;
    return particle;
}

// A white texture, a camera at the origin looking along +z, and a scene that is current.
class ParticleTest : public loadertest::EngineTest {
protected:
    // The base SetUp runs first because the texture below is created through the engine it starts.
    // render takes its view and projection from the current scene's camera, as the
    // effect-parameter test confirms by reading them back, so the scene is made current here.
    void SetUp() override {
        loadertest::EngineTest::SetUp();
        white = ResourceHandler::get()->createTexture(4, 4);
        // One Vector4 per texel of the 4 × 4 texture: 16 white pixels.
        const std::vector<Vector4> pixels(16, Vector4(1.0f, 1.0f, 1.0f, 1.0f));
        white->storeRgba(pixels.data());
        camera.set(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f));
        scene = new Scene();
        scene->setCamera(&camera);
        currentScene = scene;
    }

    // Teardown runs in the reverse order of SetUp: the global currentScene is cleared before the
    // scene it points to is deleted, and the base TearDown runs last.
    void TearDown() override {
        currentScene = nullptr;
        delete scene;
        loadertest::EngineTest::TearDown();
    }

    Texture* white = nullptr;
    PerspectiveCamera camera{1.3f, 1.0f, 100.0f};
    Scene* scene = nullptr;
};

}  // namespace

// Capacity is 2, and addParticle returns the slot it filled. When every slot is taken it returns
// -1 and logs, and the record list stays at two.
TEST_F(ParticleTest, SlotsFillUpAreReusedAndCleared) {
    TextureParticleSystem system(2, white, 0);
    EXPECT_EQ(system.addParticle(particleAt(Vector3(1.0f, 0.0f, 0.0f))), 0);
    EXPECT_EQ(system.addParticle(particleAt(Vector3(2.0f, 0.0f, 0.0f))), 1);

    int full = 0;
    const auto output = outputOf([&] { full = system.addParticle(particleAt(Vector3(3.0f, 0.0f, 0.0f))); });
    EXPECT_EQ(full, -1);
    EXPECT_TRUE(output.logged("Maximum particle amount reached D:<"));
    EXPECT_EQ(system.getParticles().size(), 2u);

    // Removing slot 0 frees it, and the next add takes that slot instead of failing. It overwrites
    // the position and leaves the particle alive.
    system.removeParticle(0);
    EXPECT_EQ(system.getParticleAmount(), 1);
    EXPECT_EQ(system.addParticle(particleAt(Vector3(4.0f, 0.0f, 0.0f))), 0);
    EXPECT_EQ(system.getParticleAmount(), 2);
    EXPECT_EQ(system.getParticles()[0].position, Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_FALSE(system.getParticles()[0].dead);

    // clear drops the live count to 0, so filling starts again at slot 0.
    system.clear();
    EXPECT_EQ(system.getParticleAmount(), 0);
    EXPECT_EQ(system.addParticle(particleAt(Vector3(5.0f, 0.0f, 0.0f))), 0);
}

// With capacity 3 and slots 0 and 1 filled, the second removal of slot 1 has no effect, so the
// count stays at 1 and does not drop to 0. Indices 7 and -1 are ignored. The next two adds reuse
// slot 1 first, then take slot 2.
TEST_F(ParticleTest, RemovingTwiceOrOutOfRangeChangesNothing) {
    TextureParticleSystem system(3, white, 0);
    system.addParticle(particleAt(Vector3(1.0f, 0.0f, 0.0f)));
    system.addParticle(particleAt(Vector3(2.0f, 0.0f, 0.0f)));
    system.removeParticle(1);
    system.removeParticle(1);
    system.removeParticle(7);
    system.removeParticle(-1);
    EXPECT_EQ(system.getParticleAmount(), 1);
    EXPECT_EQ(system.addParticle(particleAt(Vector3(3.0f, 0.0f, 0.0f))), 1);
    EXPECT_EQ(system.addParticle(particleAt(Vector3(4.0f, 0.0f, 0.0f))), 2);
}

// An empty system reports an inverted box: min is 10000 and max is -10000 on every axis. With two
// particles the box is the per-axis min and max: x from min(1, -1) = -1 to 1, y from 0 to 2, z
// from 3 to 5.
TEST_F(ParticleTest, BoundingBoxSpansEveryRecord) {
    TextureParticleSystem system(4, white, 0);
    BoundingBox empty = system.getBoundingBox();
    EXPECT_EQ(empty.min, Vector3(10000.0f));
    EXPECT_EQ(empty.max, Vector3(-10000.0f));

    system.addParticle(particleAt(Vector3(1.0f, 2.0f, 3.0f)));
    system.addParticle(particleAt(Vector3(-1.0f, 0.0f, 5.0f)));
    const BoundingBox& box = system.getBoundingBox();
    EXPECT_EQ(box.min, Vector3(-1.0f, 0.0f, 3.0f));
    EXPECT_EQ(box.max, Vector3(1.0f, 2.0f, 5.0f));
    EXPECT_EQ(describeNodeKind(&system), "TextureParticleSystem");
}

// The camera sits at the origin looking along +z, and particles are added at z 1, 3, 2. render
// reorders the records in place, farthest first: 3, 2, 1. Three particles × 6 vertices = 18
// vertices, and 18 × 28-byte stride = 504 bytes locked. 18 vertices make 6 triangles.
TEST_F(ParticleTest, RenderSortsFarthestFirstAndFillsSixVerticesPerParticle) {
    TextureParticleSystem system(8, white, 0);
    system.addParticle(particleAt(Vector3(0.0f, 0.0f, 1.0f), 0.1f, 0.2f));
    system.addParticle(particleAt(Vector3(0.0f, 0.0f, 3.0f), 0.3f, 0.4f));
    system.addParticle(particleAt(Vector3(0.0f, 0.0f, 2.0f), 0.5f, 0.6f));

    const auto trace = traceOf([&] { system.render(Matrix()); });
    ASSERT_EQ(system.getParticles().size(), 3u);
    EXPECT_EQ(system.getParticles()[0].position.z, 3.0f);
    EXPECT_EQ(system.getParticles()[1].position.z, 2.0f);
    EXPECT_EQ(system.getParticles()[2].position.z, 1.0f);

    EXPECT_EQ(callsOf(trace, "Lock"), std::vector<std::string>{"Lock(0, 504, ptr, D3DLOCK_DISCARD)"});
    EXPECT_EQ(callsOf(trace, "DrawPrimitive"), std::vector<std::string>{"DrawPrimitive(D3DPT_TRIANGLELIST, 0, 6)"});

    const std::vector<PVert> vertices = enginetest::drawnVertices<PVert>(device, 18);
    ASSERT_EQ(vertices.size(), 18u);
    // The quad's six corners form two triangles: (0,1) (0,0) (1,1) and (0,0) (1,1) (1,0). Every
    // vertex carries the particle's centre, with params.x holding param2 and params.y holding
    // param1.
    const float corners[6][2] = {{0, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
    const float zs[3] = {3.0f, 2.0f, 1.0f};
    const float firsts[3] = {0.3f, 0.5f, 0.1f};
    const float seconds[3] = {0.4f, 0.6f, 0.2f};
    for (int p = 0; p < 3; ++p) {
        for (int v = 0; v < 6; ++v) {
            const PVert& vertex = vertices[p * 6 + v];
            SCOPED_TRACE(testing::Message() << "particle " << p << " vertex " << v);
            EXPECT_EQ(vertex.position, Vector3(0.0f, 0.0f, zs[p]));
            EXPECT_EQ(vertex.corner.x, corners[v][0]);
            EXPECT_EQ(vertex.corner.y, corners[v][1]);
            EXPECT_EQ(vertex.params.x, seconds[p]);
            EXPECT_EQ(vertex.params.y, firsts[p]);
        }
    }
}

// Slot 1 (z = 9) is removed before render. Only slot 0 is drawn: 2 triangles, 6 vertices, all at z
// = 2.
TEST_F(ParticleTest, RemovedParticlesAreNotDrawnAndNoneAliveDrawsNothing) {
    TextureParticleSystem system(4, white, 0);
    system.addParticle(particleAt(Vector3(0.0f, 0.0f, 2.0f)));
    system.addParticle(particleAt(Vector3(0.0f, 0.0f, 9.0f)));
    system.removeParticle(1);

    auto trace = traceOf([&] { system.render(Matrix()); });
    EXPECT_EQ(callsOf(trace, "DrawPrimitive"), std::vector<std::string>{"DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2)"});
    const std::vector<PVert> vertices = enginetest::drawnVertices<PVert>(device, 6);
    ASSERT_EQ(vertices.size(), 6u);
    for (const PVert& vertex : vertices) EXPECT_EQ(vertex.position.z, 2.0f);

    // The sort moved the free slot to the front; it is still the one reused.
    EXPECT_EQ(system.addParticle(particleAt(Vector3(0.0f, 0.0f, 4.0f))), 0);

    // With no live particle, render raises no debug assertion and still issues a DrawPrimitive of
    // 0 triangles.
    system.clear();
    loadertest::Output output;
    // The trace is nested inside the output capture, so one render yields both its device calls
    // and its assertions.
    output = outputOf([&] { trace = traceOf([&] { system.render(Matrix()); }); });
    EXPECT_EQ(output.assertions, 0);
    EXPECT_EQ(callsOf(trace, "DrawPrimitive"), std::vector<std::string>{"DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0)"});
}

// Blend modes 0 and 2 select the additive technique and 1 the transparent one. Only the last
// SetTechnique call is compared. Each render sets alpha to 0.1 once and binds stream 0 with a
// 28-byte stride.
TEST_F(ParticleTest, BindsTheEffectParametersAndTheTechniqueOfItsBlendMode) {
    struct Case {
        int blendMode;
        const char* technique;
    };
    const Matrix parent = TranslationMatrix(Vector3(1.0f, 2.0f, 3.0f));
    for (const Case& c : {Case{0, "TexParticleAdditive"}, Case{1, "TexParticleTransparent"},
                          Case{2, "TexParticleAdditive"}}) {
        SCOPED_TRACE(c.blendMode);
        TextureParticleSystem system(2, white, c.blendMode);
        system.addParticle(particleAt(Vector3(0.0f, 0.0f, 2.0f)));
        const auto trace = traceOf([&] { system.render(parent); });
        const std::vector<std::string> techniques = callsOf(trace, "SetTechnique");
        ASSERT_FALSE(techniques.empty());
        EXPECT_EQ(techniques.back(), std::string("SetTechnique(\"") + c.technique + "\")");
        EXPECT_EQ(callsOf(trace, "SetFloat"), std::vector<std::string>{"SetFloat(\"alpha\", 0.1)"});
        EXPECT_EQ(callsOf(trace, "SetStreamSource"), std::vector<std::string>{"SetStreamSource(0, ptr, 0, 28)"});
    }

    // The effect is fetched by file name after the loop, so it holds the last render's matrices.
    // Every case used the same parent. worldView must equal parent * view bit for bit (memcmp), so
    // the parent transform is applied before the view.
    ID3DXEffect* effect = EffectHandler::instance()->getEffect(FileName("TexParticle.fxo"));
    ASSERT_NE(effect, nullptr);
    D3DXMATRIX worldView;
    ASSERT_EQ(effect->GetMatrix("worldView", &worldView), D3D_OK);
    const Matrix expected = parent * camera.getView();
    EXPECT_EQ(std::memcmp(&worldView, &expected, sizeof expected), 0);
    D3DXMATRIX projection;
    ASSERT_EQ(effect->GetMatrix("projection", &projection), D3D_OK);
    const Matrix expectedProjection = camera.getProjection();
    EXPECT_EQ(std::memcmp(&projection, &expectedProjection, sizeof expectedProjection), 0);
}

// The system lives on the stack, so it is removed from the scene right after the update. The scene
// then holds no pointer to it once the test body returns.
TEST_F(ParticleTest, SceneDrawsItsParticlesIntoItsBuffer) {
    TextureParticleSystem system(2, white, 0);
    system.addParticle(particleAt(Vector3(0.0f, 0.0f, 5.0f), 1.0f));
    scene->addNode(&system);
    const auto output = outputOf([&] { scene->update(1.0f, true); });
    EXPECT_EQ(output.assertions, 0);
    scene->removeNode(&system);

    auto* buffer = static_cast<RenderTarget*>(scene->getBuffer());
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(buffer->getD3DInstance()->GetSurfaceLevel(0, &surface), D3D_OK);
    UINT width = 0, height = 0;
    // readSurface returns one packed 32-bit pixel per texel, width × height in all.
    const std::vector<uint32_t> pixels = layer::readSurface(surface, &width, &height);
    surface->Release();
    ASSERT_EQ(pixels.size(), size_t(width) * height);
    // Additive white at alpha 0.1 over the cleared buffer, in the middle; the corner stays clear.
    const uint32_t middle = pixels[(height / 2) * width + width / 2];
    // Bits 16–23 are the red byte. White added at alpha 0.1 gives 255 × 0.1 = 25.5, so 26 ± 3 is
    // expected.
    EXPECT_NEAR(int((middle >> 16) & 0xFF), 26, 3) << std::hex << middle;
    // The mask drops the top byte, so only the colour of the corner pixel is compared.
    EXPECT_EQ(pixels[0] & 0x00FFFFFFu, 0u) << std::hex << pixels[0];
}
