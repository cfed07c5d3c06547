#include "textures_support.h"

#include <engine_fixture.h>
#include <headless_device.h>
#include <read_back.h>

#include <algorithm>

namespace textest {

void EngineTest::SetUp() {
    layertest::resetLayer();
    device = enginetest::openEngineDevice(InitOptions{kWidth, kHeight, 32, false, "textures", kWidth / float(kHeight)});
    ASSERT_NE(device, nullptr);
}

void EngineTest::TearDown() {
    layertest::resetLayer();
    enginetest::closeEngineDevice();
}

std::vector<uint32_t> EngineTest::backBuffer() { return enginetest::backBufferPixels(device, kWidth, kHeight); }

uint32_t EngineTest::pixel(int32_t x, int32_t y) {
    return backBuffer().at(size_t(y) * kWidth + size_t(x));
}

std::vector<uint32_t> EngineTest::surfacePixels(IDirect3DTexture9* texture) {
    return enginetest::levelZeroPixels(texture);
}

bool Output::logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), "Log:\t" + line) != log.end();
}

bool Output::reported(const std::string& errorText) const {
    return std::find(log.begin(), log.end(), "ERROR:\t" + errorText) != log.end();
}

Output outputOf(const std::function<void()>& block) { return Output{enginetest::captureOutput(block)}; }

}  // namespace textest
