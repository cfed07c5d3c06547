// The functions through which the engine runs the demo.
#include "clientstate.h"
#include "democlient.h"

#include "demo/client.h"
#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"
#include "gfx/renderutils.h"
#include "gfx/texture.h"

DemoClient* demoClient = nullptr;
orvel::Texture* loadingImage = nullptr;
float loadingProgress = 0.0f;
int32_t loadingTickCount = 50;

namespace {
constexpr int32_t kTicksPerRedraw = 50;
}

void orvel_initOptions(InitOptions* options) {
    options->fullscreen = false;
    options->width = 1366;
    options->height = 768;
    // 1366 / 768 is divided in double and rounded to float, about 1.7786.
    options->aspectRatio = static_cast<float>(static_cast<double>(options->width) / options->height);
    options->title = "Velmora";
}

void orvel_init() {
    demoClient = new DemoClient();
}

// The first argument is ignored; only the demo time drives the frame. orvel_init must have run
// first, because demoClient is used without a null check.
void orvel_update(float, float demoTime) {
    demoClient->render(demoTime);
}

void orvel_cleanup() {
    if (demoClient != nullptr) {
        delete demoClient;
    }
}

void loadingScreenTick() {
    // Until both a window and a loading image exist, nothing is drawn and the counter does not
    // advance.
    if (activeWindow == nullptr || loadingImage == nullptr) {
        return;
    }
    loadingTickCount++;
    // The counter is wrapped by subtraction. For example, the first tick turns 50 into 51, redraws
    // and leaves 1, so the next redraw comes when the counter is back at 50.
    if (loadingTickCount >= kTicksPerRedraw) {
        loadingTickCount -= kTicksPerRedraw;
        loadingProgress = static_cast<float>(static_cast<double>(loadingProgress) + static_cast<double>(0.05f));
        // The loading screen draws itself: it clears to black, covers the screen with the image
        // and presents straight from the device.
        orvel::clearBuffers(0, 0, 0, 0);
        orvel::drawFullscreenTexture(loadingImage, 1.0f, 0.0f, D3DBLENDOP_ADD,
                                     D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, true);
        ResourceHandler::get()->getDevice()->Present(NULL, NULL, NULL, NULL);
    }
}
