#include "engine_fixture.h"

#include "demo/resourcehandler.h"

#include <cstdlib>

namespace enginetest {
namespace {

D3DWindow* window = nullptr;

}  // namespace

IDirect3DDevice9* openEngineDevice(const InitOptions& options) {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    if (!window) {
        window = new D3DWindow();
        window->create(options);
    } else {
        window->getImpl()->createDevice();
    }
    return ResourceHandler::instance()->getDevice();
}

void closeEngineDevice() {
    ResourceHandler::instance()->destroy();
    if (window) window->getImpl()->viewportStack.clear();
}

}  // namespace enginetest
