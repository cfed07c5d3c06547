// The demo object: its frame at t = 0 with a silent spectrum (camera, projection, technique, the
// order of the scene effect's bindings and the first slide on screen), frames at later times with
// music, the scene after the slides, the slide for a time, and key C.
#include "demo_support.h"
#include "democlient.h"

#include "core/matrix_kinds.h"
#include "demo/spectrum.h"
#include "gfx/texture.h"

#include <layer/trace.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using demotest::DemoTest;
using demotest::kHeight;
using demotest::kWidth;
using orvel::Matrix;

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
        demo.reset();
        DemoTest::TearDown();
    }

    void renderFrame(float t) {
        clearFrame();
        demo->render(t);
    }

    Matrix effectMatrix(const char* name) {
        Matrix m;
        EXPECT_EQ(demo->sceneEffect->GetMatrix(name, reinterpret_cast<D3DXMATRIX*>(&m)), D3D_OK) << name;
        return m;
    }

    std::unique_ptr<DemoClient> demo;
};

void expectNear(const Matrix& actual, const Matrix& expected, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5) << what << " element " << i;
}

// The scene effect's calls of a frame, by name: the lines that bind its textures, technique and
// matrices, and the commit, up to the slide effect's technique.
std::vector<std::string> sceneBindings(const std::vector<std::string>& trace) {
    std::vector<std::string> calls;
    for (const std::string& line : trace) {
        if (line == "SetTechnique(\"BloomEffect\")") break;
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
    layer::setTraceEnabled(true);
    renderFrame(0.0f);
    layer::setTraceEnabled(false);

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
    const Matrix projection = orvel::PerspectiveMatrix(float(5.890486225480856 - k), 0.75f, 0.0f, 100.0f);
    expectNear(effectMatrix("World"), world, "World");
    expectNear(effectMatrix("View"), view, "View");
    expectNear(effectMatrix("Proj"), projection, "Proj");
    expectNear(effectMatrix("worldViewProjection"), world * view * projection, "worldViewProjection");
}

TEST_F(DemoClientTest, FramesWithMusicBindTheValuesWorkedOutForTheirTime) {
    // Worked out step by step at single precision: k0 = (0.75 - t mod 0.75) 1.25,
    // q = |cos(t / 3 × 3.1415 + bass / 5)|, k = (k0 q)²; p3 = 1 tilts by k q q and then
    // k = cos(q) k + 1, p3 = 0 tilts by k² + π/2 and then k = k + 1; phase = k + 2t (t from 3 s
    // to 6 s: t) + bins 37 to 40; fov = 5.890486225480856 - k.
    struct Case {
        float t;
        float bass[6];  // bins 14 to 19
        float high[4];  // bins 37 to 40
        float yaw;      // (float)(s / 1000) / 1.4f
        float tilt;
        float phase;
        float fov;
        const char* technique;
        int slide;  // -1: past the last slide, no slide pass
        float radius;
    };
    const Case cases[] = {
        // p3 = 1, p15 = 0: q = 0.995013, k = 0.870163
        {3.0f, {0, 0.5f, 0, 0, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}, 0.00214285730f, 0.861505985f, 5.47379637f,
         4.41668987f, "RenderScene2", 0, 0.05f},
        // p3 = 1, p15 = 1: q = 0.841396, k = 0.622219
        {4.5f, {1, 1, 1, 1, 0.5f, 0.5f}, {0, 0, 0, 0}, 0.00321428571f, 0.440497875f, 5.91466093f, 4.47582531f,
         "RenderScene", 0, 0.5f},
        // p3 = 0, p15 = 0: bass 2.1, q = 0.103813, k = 0.00420979
        {13.0f, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {0.1f, 0.2f, 0.3f, 0.4f}, 0.0185714290f, 1.57081401f,
         28.0042095f, 4.88627625f, "RenderScene2", 2, 0.21f},
        // p3 = 0, p15 = 1: q = 0.388863, k = 0.132904
        {19.5f, {0.5f, 0.25f, 0.125f, 0.5f, 0.375f, 0.25f}, {0.5f, 0, 0, 0}, 0.0278571434f, 1.58845973f,
         40.6329041f, 4.75758266f, "RenderScene", 3, 0.2f},
        // slide index 4, past the last slide: q = 0.921350, k = 0.746090
        {24.0f, {0.5f, 0.25f, 0.125f, 0.5f, 0.375f, 0.25f}, {0.25f, 0.25f, 0.25f, 0.25f}, 0.0342857167f,
         2.12744713f, 50.7460899f, 4.14439583f, "RenderScene2", -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        std::copy(std::begin(c.bass), std::end(c.bass), spectrum + 14);
        std::copy(std::begin(c.high), std::end(c.high), spectrum + 37);
        layer::setTraceEnabled(true);
        layer::clearTrace();
        renderFrame(c.t);
        layer::setTraceEnabled(false);

        EXPECT_STREQ(demo->sceneEffect->GetCurrentTechnique(), c.technique);
        const Matrix world = orvel::RotationYMatrix(c.yaw) * orvel::RotationXMatrix(c.tilt);
        const orvel::Vector3 eye =
            orvel::Vector3(float(std::sin(double(c.phase))), float(std::cos(double(c.phase))), 0.0f) * 5.0f;
        const Matrix view = orvel::LookAtMatrix(eye, orvel::Vector3(0, 0, 0), orvel::Vector3(0, 0, 1));
        const Matrix projection = orvel::PerspectiveMatrix(c.fov, 0.75f, 0.0f, 100.0f);
        expectNear(effectMatrix("World"), world, "World");
        expectNear(effectMatrix("View"), view, "View");
        expectNear(effectMatrix("Proj"), projection, "Proj");

        const std::vector<std::string>& trace = layer::traceLines();
        const bool slidePass =
            std::find(trace.begin(), trace.end(), "SetTechnique(\"BloomEffect\")") != trace.end();
        EXPECT_EQ(slidePass, c.slide >= 0);
        if (c.slide < 0) continue;
        float radius = 0, power = 0, alpha = 0;
        EXPECT_EQ(demo->slideEffect->GetFloat("radius", &radius), D3D_OK);
        EXPECT_EQ(demo->slideEffect->GetFloat("power", &power), D3D_OK);
        EXPECT_EQ(demo->slideEffect->GetFloat("alpha", &alpha), D3D_OK);
        EXPECT_EQ(radius, c.radius);
        EXPECT_EQ(power, 3.5f);
        EXPECT_EQ(alpha, 1.0f);
        IDirect3DBaseTexture9* bound = nullptr;
        ASSERT_EQ(demo->slideEffect->GetTexture("tex", &bound), D3D_OK);
        EXPECT_EQ(bound, demo->slides[c.slide]->getD3DInstance());
        if (bound != nullptr) bound->Release();
    }
}

TEST_F(DemoClientTest, FrameAtZeroShowsTheFirstSlideOverTheWholeViewport) {
    renderFrame(0.0f);
    const std::vector<uint32_t> frame = backBuffer();
    const demotest::Image slide = demotest::loadImage("data/f.png");
    ASSERT_FALSE(slide.pixels.empty());

    // Block by block, the frame's colours are the image's, scaled to the viewport.
    constexpr int kColumns = 8, kRows = 6;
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
    renderFrame(30.0f);
    const std::vector<uint32_t> frame = backBuffer();
    int drawn = 0, total = 0;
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
        ASSERT_EQ(demo->slideEffect->GetTexture("tex", &bound), D3D_OK);
        EXPECT_EQ(bound, demo->slides[c.slide]->getD3DInstance()) << "at " << c.time << " s";
        if (bound != nullptr) bound->Release();
    }
}

TEST_F(DemoClientTest, KeyCReplacesAndReleasesTheSceneEffectAndKeepsItWhenTheCompileFails) {
    uint8_t* keys = activeWindow->getImpl()->keys;
    ID3DXEffect* first = demo->sceneEffect;
    ASSERT_NE(first, nullptr);
    first->AddRef();  // kept here to see the demo let go of it

    keys['C'] = 1;
    renderFrame(30.0f);
    EXPECT_EQ(keys['C'], 0);
    ID3DXEffect* second = demo->sceneEffect;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_STREQ(second->GetCurrentTechnique(), "RenderScene2");  // the same frame draws with it
    EXPECT_EQ(first->Release(), 0u);

    keys['C'] = 1;
    layer::injectFault("D3DXCreateEffectFromFileW", E_FAIL);
    renderFrame(30.0f);
    EXPECT_EQ(keys['C'], 0);
    EXPECT_EQ(demo->sceneEffect, second);
    second->AddRef();  // the failed compile released nothing
    EXPECT_EQ(second->Release(), 1u);
}

}  // namespace
