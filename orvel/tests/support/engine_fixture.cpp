/*
 * Gives each drawing test the engine's window with a fresh device on it. The first SetUp makes the
 * window and keeps it in a file-level pointer; later SetUps only create a new device on it.
 * TearDown resets the layer, drops the effect cache and the resource handler, and empties the
 * viewport stack.
 */
#include "engine_fixture.h"

#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"
#include "gfx/effecthandler.h"

#include <headless_device.h>
#include <read_back.h>

#include <cstdlib>

namespace enginetest {
namespace {

D3DWindow* window = nullptr;

}  // namespace

void EngineTest::SetUp() {
    layertest::resetLayer();
    setenv("ORVEL_NO_VSYNC", "1", 1);
    if (!window) {
        window = new D3DWindow();
        window->create(InitOptions{screen.width, screen.height, 32, false, screen.title,
                                   float(double(screen.width) / screen.height)});
    } else {
        // The previous TearDown destroyed the device, so a new one is made on the kept window.
        window->getImpl()->createDevice();
    }
    device = ResourceHandler::instance()->getDevice();
    ASSERT_NE(device, nullptr);
}

// The viewport stack may be left with a target switched in.
void EngineTest::TearDown() {
    layertest::resetLayer();
    orvel::EffectHandler::destroy();
    ResourceHandler::instance()->destroy();
    if (window) window->getImpl()->viewportStack.clear();
}

std::vector<uint32_t> EngineTest::backBuffer() { return backBufferPixels(device, screen.width, screen.height); }

// Uses the row-major index y × width + x, and at() throws for a point off the screen.
uint32_t EngineTest::pixel(int32_t x, int32_t y) { return backBuffer().at(size_t(y) * screen.width + size_t(x)); }

std::vector<uint32_t> EngineTest::surfacePixels(IDirect3DTexture9* texture) { return levelZeroPixels(texture); }

}  // namespace enginetest
