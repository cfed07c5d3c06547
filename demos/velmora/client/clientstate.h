// The client's globals: the demo object and the loading screen's image and counters.
#pragma once

#include <cstdint>

class DemoClient;

namespace orvel {
class Texture;
}

// Made by orvel_init, deleted by orvel_cleanup.
extern DemoClient* demoClient;
// Drawn by the loading tick while set; not owned.
extern orvel::Texture* loadingImage;
// Raised by 0.05 at every loading redraw.
extern float loadingProgress;
// Ticks since the last loading redraw; starts at 50 so that the first tick redraws.
extern int32_t loadingTickCount;
