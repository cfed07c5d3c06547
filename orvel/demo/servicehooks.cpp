#include "demo/servicehooks.h"

// The effect cache and the tweak window join the loop here once they exist.

void reloadEngineEffects() {}

bool isTweakWindowOpen() {
    return false;
}

void openTweakWindow() {}

void destroyEngineEffects() {}
