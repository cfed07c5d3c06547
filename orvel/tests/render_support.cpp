/*
 * Sets up the render-test fixture and implements the render helpers. SetUp opens a single window
 * on first use and only recreates its device in later tests. TearDown resets the layer and
 * destroys the effects and resources. outputOf runs a block with stdout, stderr and message boxes
 * captured. It splits stdout into log lines, picks out the names of failed Direct3D calls and
 * keeps the text of assertion failures from stderr.
 */
#include "render_support.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/effecthandler.h"
#include "gfx/mesh.h"
#include "gfx/rendertarget.h"
#include "gfx/vertex.h"

#include <headless_device.h>
#include <layer/d3d9_testing.h>
#include <layer/win32_testing.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace rendertest {
namespace {

// This is created by the first SetUp and kept for the rest of the test program.
D3DWindow* window = nullptr;

// getline splits on '\n'. A trailing newline adds no empty line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

}  // namespace

void RenderTest::SetUp() {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    layertest::resetLayer();
    // The first test creates the window at kWidth x kHeight with aspect 160 / 90 ≈ 1.78. Later
    // tests recreate only the device, because TearDown destroyed the resources.
    if (!window) {
        window = new D3DWindow();
        window->create(InitOptions{kWidth, kHeight, 32, false, "render", kWidth / float(kHeight)});
    } else {
        window->getImpl()->createDevice();
    }
    device = ResourceHandler::instance()->getDevice();
    // ASSERT_NE only ends SetUp, so the device is checked here before any test body uses the
    // fixture's pointer.
    ASSERT_NE(device, nullptr);
}

void RenderTest::TearDown() {
    layertest::resetLayer();
    orvel::EffectHandler::destroy();
    ResourceHandler::instance()->destroy();
    window->getImpl()->viewportStack.clear();  // a failed test may leave a target switched in
}

std::vector<uint32_t> pixelsOf(orvel::RenderTarget* target) {
    IDirect3DSurface9* surface = nullptr;
    // EXPECT rather than ASSERT lets the function go on, and it returns an empty vector when no
    // surface was obtained.
    EXPECT_EQ(target->getD3DInstance()->GetSurfaceLevel(0, &surface), D3D_OK);
    if (!surface) return {};
    UINT width = 0, height = 0;
    std::vector<uint32_t> pixels = layer::readSurface(surface, &width, &height);
    // GetSurfaceLevel adds a reference to the surface, and this Release balances it.
    surface->Release();
    return pixels;
}

void fill(orvel::RenderTarget* target, D3DCOLOR colour) {
    fillRect(target, colour, 0, 0, target->getWidth(), target->getHeight());
}

// A clear without a rectangle list reaches the current viewport only.
void fillRect(orvel::RenderTarget* target, D3DCOLOR colour, int32_t x, int32_t y, int32_t width, int32_t height) {
    target->set(0);
    D3DVIEWPORT9 area{DWORD(x), DWORD(y), DWORD(width), DWORD(height), 0.0f, 1.0f};
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    device->SetViewport(&area);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
    target->restore();
}

orvel::Mesh* newSquareMesh() {
    using orvel::Vector3;
    orvel::Vertex corners[4] = {orvel::Vertex(Vector3(-1.0f, -1.0f, 0.0f)), orvel::Vertex(Vector3(-1.0f, 1.0f, 0.0f)),
                                orvel::Vertex(Vector3(1.0f, 1.0f, 0.0f)), orvel::Vertex(Vector3(1.0f, -1.0f, 0.0f))};
    std::vector<orvel::VertexBase*> vertices;
    for (orvel::Vertex& corner : corners) {
        corner.normal = Vector3(0.0f, 0.0f, -1.0f);
        vertices.push_back(&corner);
    }
    // Clockwise as the camera on -Z sees it, the winding that counter-clockwise culling keeps.
    std::vector<orvel::INDEX> indices{0, 1, 2, 0, 2, 3};
    orvel::Mesh* mesh = new orvel::Mesh(0, 0);
    mesh->setGpuData(&vertices, &indices);
    return mesh;
}

// Only lines that equal the given text exactly are counted.
int Output::count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }

Output outputOf(const std::function<void()>& block) {
    Logger::log("render test");  // the log is open before any line is counted
    // Message boxes raised inside the block are captured and then discarded below, so the next
    // block starts with none.
    layer::captureMessageBoxes(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    block();
    const std::string errors = testing::internal::GetCapturedStderr();
    Output output;
    for (const std::string& line : linesOf(testing::internal::GetCapturedStdout())) {
        // A Direct3D failure report names the call on the line after "SAFE_DX_CALL: ", in quotes.
        if (!output.log.empty() && output.log.back() == "SAFE_DX_CALL: " && line.size() >= 2) {
            output.failedCalls.push_back(line.substr(1, line.size() - 2));
        }
        output.log.push_back(line);
    }
    const std::string marker = "Assertion failed: ";
    for (const std::string& line : linesOf(errors)) {
        // The marker may appear anywhere in the line, and only the text after it is kept. For
        // example, a.cpp:3: Assertion failed: x > 0 gives x > 0.
        const size_t at = line.find(marker);
        if (at != std::string::npos) output.assertions.push_back(line.substr(at + marker.size()));
    }
    layer::captureMessageBoxes(false);
    layer::clearCapturedMessageBoxes();
    return output;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // rfind from position 0 tests for a prefix, so an empty prefix matches every line.
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

}  // namespace rendertest
