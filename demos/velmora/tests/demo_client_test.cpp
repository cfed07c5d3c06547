// The demo object: its frame at t = 0 with a silent spectrum (camera, projection, technique, the
// order of the scene effect's bindings and the first slide on screen), the scene after the
// slides, the slide for a time, and key C.
#include "demo_support.h"
#include "democlient.h"

#include "core/matrix_kinds.h"
#include "gfx/texture.h"

#include <layer/trace.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using demotest::DemoTest;
using demotest::kHeight;
using demotest::kWidth;
using orvel::Matrix;

// Each test gets a fresh DemoClient, and the two effects and two meshes it builds must exist
// before any test body runs.
class DemoClientTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        demo = std::make_unique<DemoClient>();
        ASSERT_NE(demo->sceneEffect, nullptr);
        ASSERT_NE(demo->slideEffect, nullptr);
        ASSERT_NE(demo->donutMesh, nullptr);
        ASSERT_NE(demo->paskiMesh, nullptr);
    }
    void TearDown() override {
        // The client goes first, before the base TearDown destroys the resource handler's
        // contents.
        demo.reset();
        DemoTest::TearDown();
    }

    // Each frame starts from a cleared viewport, so pixel checks see only what render(t) drew.
    void renderFrame(float t) {
        clearFrame();
        demo->render(t);
    }

    // Matrix has D3DXMATRIX's 64-byte layout, so the effect writes into it in place; a failed read
    // is reported with the name and leaves the identity.
    Matrix effectMatrix(const char* name) {
        Matrix m;
        EXPECT_EQ(demo->sceneEffect->GetMatrix(name, reinterpret_cast<D3DXMATRIX*>(&m)), D3D_OK) << name;
        return m;
    }

    std::unique_ptr<DemoClient> demo;
};

// All 16 elements (element 4r + c is row r, column c) must agree within an absolute 1e-5.
void expectNear(const Matrix& actual, const Matrix& expected, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5) << what << " element " << i;
}

// The scene effect's calls of a frame, by name: the lines that bind its textures, technique and
// matrices, and the commit, up to the slide effect's technique.
std::vector<std::string> sceneBindings(const std::vector<std::string>& trace) {
    std::vector<std::string> calls;
    for (const std::string& line : trace) {
        // The slide effect's technique ends the scene effect's part of the frame; nothing after it
        // is collected.
        if (line == "SetTechnique(\"BloomEffect\")") break;
        // method is the text before the first '('. CommitChanges has no quoted argument, so it is
        // kept before the quote check; SetMatrix("World", ...) becomes "SetMatrix World".
        const size_t quote = line.find("(\"");
        const std::string method = line.substr(0, line.find('('));
        if (method == "CommitChanges") calls.push_back(method);
        if (quote == std::string::npos) continue;
        if (method == "SetTexture" || method == "SetTechnique" || method == "SetMatrix")
            calls.push_back(method + " " + line.substr(quote + 2, line.find('"', quote + 2) - quote - 2));
    }
    return calls;
}

TEST_F(DemoClientTest, FrameAtZeroBindsTheCircleCameraInOrder) {
    // Tracing covers only this render, so the trace holds this frame's calls alone.
    layer::setTraceEnabled(true);
    renderFrame(0.0f);
    layer::setTraceEnabled(false);

    // Textures, then the technique, then the four matrices, then one commit.
    const std::vector<std::string> expectedOrder = {
        "SetTexture texture0", "SetTexture texture1",  "SetTechnique RenderScene2", "SetMatrix World",
        "SetMatrix View",      "SetMatrix Proj",       "SetMatrix worldViewProjection", "CommitChanges"};
    EXPECT_EQ(sceneBindings(layer::traceLines()), expectedOrder);
    EXPECT_STREQ(demo->sceneEffect->GetCurrentTechnique(), "RenderScene2");

    // k = 0.9375 × |cos 0| squared = 0.87890625; the tilt is k² + π/2; then k = 1.87890625.
    const double k = 1.87890625;
    const Matrix world = orvel::RotationXMatrix(float(0.87890625 * 0.87890625 + 1.5707963267948966));
    const orvel::Vector3 eye(float(5.0 * std::sin(k)), float(5.0 * std::cos(k)), 0.0f);
    const Matrix view = orvel::LookAtMatrix(eye, orvel::Vector3(0, 0, 0), orvel::Vector3(0, 0, 1));
    // The projection takes the field of view left after subtracting k, aspect 0.75, near 0 and far
    // 100.
    const Matrix projection = orvel::PerspectiveMatrix(float(5.890486225480856 - k), 0.75f, 0.0f, 100.0f);
    expectNear(effectMatrix("World"), world, "World");
    expectNear(effectMatrix("View"), view, "View");
    expectNear(effectMatrix("Proj"), projection, "Proj");
    // The combined matrix must be the product in Direct3D order, world first and projection last.
    expectNear(effectMatrix("worldViewProjection"), world * view * projection, "worldViewProjection");
}

TEST_F(DemoClientTest, FrameAtZeroShowsTheFirstSlideOverTheWholeViewport) {
    renderFrame(0.0f);
    const std::vector<uint32_t> frame = backBuffer();
    const demotest::Image slide = demotest::loadImage("data/f.png");
    // No pixels means data/f.png did not load.
    ASSERT_FALSE(slide.pixels.empty());

    // Block by block, the frame's colours are the image's, scaled to the viewport.
    constexpr int kColumns = 8, kRows = 6;
    // The viewport is cut into 8 x 6 blocks; in each, the red, green and blue means (shifts 16, 8,
    // 0) must lie within 4 of the image's over the same fractions of its area, so an image of any
    // size compares.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const double x0 = double(column) / kColumns, x1 = double(column + 1) / kColumns;
            const double y0 = double(row) / kRows, y1 = double(row + 1) / kRows;
            for (int shift : {16, 8, 0}) {
                EXPECT_NEAR(demotest::blockMean(frame, kWidth, kHeight, x0, y0, x1, y1, shift),
                            demotest::blockMean(slide.pixels, slide.width, slide.height, x0, y0, x1, y1, shift), 4.0)
                    << "block " << column << "," << row << " channel shift " << shift;
            }
        }
    }
}

TEST_F(DemoClientTest, AfterTheSlidesTheMeshesShowInTheMiddle) {
    // At 30 s, past the last slide case at 23.9 s, only the scene is expected.
    renderFrame(30.0f);
    const std::vector<uint32_t> frame = backBuffer();
    int drawn = 0, total = 0;
    // The middle third in each direction; more than a quarter of those pixels must have non-zero
    // RGB, alpha being ignored.
    for (int y = kHeight / 3; y < 2 * kHeight / 3; ++y) {
        for (int x = kWidth / 3; x < 2 * kWidth / 3; ++x) {
            ++total;
            if ((frame[size_t(y) * kWidth + x] & 0xFFFFFF) != 0) ++drawn;
        }
    }
    EXPECT_GT(drawn, total / 4) << drawn << " of " << total << " middle pixels differ from the clear colour";
}

TEST_F(DemoClientTest, EachSlideShowsForSixSeconds) {
    const struct {
        float time;
        int slide;
    } cases[] = {{5.9f, 0}, {6.0f, 1}, {23.9f, 3}};
    for (const auto& c : cases) {
        renderFrame(c.time);
        IDirect3DBaseTexture9* bound = nullptr;
        // GetTexture adds a reference to the texture, which is released after the comparison.
        ASSERT_EQ(demo->slideEffect->GetTexture("tex", &bound), D3D_OK);
        EXPECT_EQ(bound, demo->slides[c.slide]->getD3DInstance()) << "at " << c.time << " s";
        if (bound != nullptr) bound->Release();
    }
}

TEST_F(DemoClientTest, KeyCRecompilesTheSceneEffectAndKeepsItWhenTheCompileFails) {
    // The window's key states, which SetUp zeroed.
    uint8_t* keys = activeWindow->getImpl()->keys;
    ID3DXEffect* first = demo->sceneEffect;

    keys['C'] = 1;
    // The render must consume the key and swap in a newly compiled effect.
    renderFrame(30.0f);
    EXPECT_EQ(keys['C'], 0);
    ID3DXEffect* second = demo->sceneEffect;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_STREQ(second->GetCurrentTechnique(), "RenderScene2");  // the same frame draws with it

    keys['C'] = 1;
    // Effect creation now fails: the key is still consumed, but the working effect stays in place.
    layer::injectFault("D3DXCreateEffectFromFileW", E_FAIL);
    renderFrame(30.0f);
    EXPECT_EQ(keys['C'], 0);
    EXPECT_EQ(demo->sceneEffect, second);
}

}  // namespace
