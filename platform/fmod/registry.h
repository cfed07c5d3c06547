// What all systems share: the list of live systems and the manual music clock.
#pragma once

#include <fmod.hpp>

namespace layer::music {

class FmodSystem;

void registerSystem(FmodSystem* system);
void unregisterSystem(FmodSystem* system);
void noteLatestChannel(FmodSystem* system, FMOD::Channel* channel);

// True while the tests drive the clock by hand.
bool manualClockOn();

}  // namespace layer::music
