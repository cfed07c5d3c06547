#include "textures_support.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"

#include <headless_device.h>
#include <layer/d3d9_testing.h>
#include <layer/win32_testing.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace textest {
namespace {

D3DWindow* window = nullptr;

}  // namespace

void EngineTest::SetUp() {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    layertest::resetLayer();
    if (!window) {
        window = new D3DWindow();
        window->create(InitOptions{kWidth, kHeight, 32, false, "textures", kWidth / float(kHeight)});
    } else {
        window->getImpl()->createDevice();
    }
    device = ResourceHandler::instance()->getDevice();
    ASSERT_NE(device, nullptr);
}

void EngineTest::TearDown() {
    layertest::resetLayer();
    ResourceHandler::instance()->destroy();
    window->getImpl()->viewportStack.clear();  // a test may leave a target switched in
}

std::vector<uint32_t> EngineTest::backBuffer() {
    UINT width = 0, height = 0;
    std::vector<uint32_t> pixels = layer::readBackBuffer(device, &width, &height);
    EXPECT_EQ(width, UINT(kWidth));
    EXPECT_EQ(height, UINT(kHeight));
    return pixels;
}

uint32_t EngineTest::pixel(int32_t x, int32_t y) {
    return backBuffer().at(size_t(y) * kWidth + size_t(x));
}

std::vector<uint32_t> EngineTest::surfacePixels(IDirect3DTexture9* texture) {
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    if (!surface) return {};
    UINT width = 0, height = 0;
    std::vector<uint32_t> pixels = layer::readSurface(surface, &width, &height);
    surface->Release();
    return pixels;
}

bool Output::logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), "Log:\t" + line) != log.end();
}

bool Output::reported(const std::string& errorText) const {
    return std::find(log.begin(), log.end(), "ERROR:\t" + errorText) != log.end();
}

Output outputOf(const std::function<void()>& block) {
    Logger::log("textures test");  // the log is open before any line is counted
    layer::captureMessageBoxes(true);
    layer::resetAssertionCount();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    block();
    testing::internal::GetCapturedStderr();
    Output output;
    std::istringstream log(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(log, line);) {
        // A Direct3D failure report names the call on the line after "SAFE_DX_CALL: ", in quotes.
        if (!output.log.empty() && output.log.back() == "SAFE_DX_CALL: " && line.size() >= 2) {
            output.failedCalls.push_back(line.substr(1, line.size() - 2));
        }
        output.log.push_back(line);
    }
    output.assertions = layer::assertionCount();
    layer::captureMessageBoxes(false);
    layer::clearCapturedMessageBoxes();
    return output;
}

}  // namespace textest
