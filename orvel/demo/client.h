// The functions every client of the engine defines; the engine calls them at fixed places.
#pragma once

struct InitOptions;

// Once, before the window exists: the client overwrites the options it wants.
void orvel_initOptions(InitOptions* options);
// Once, after the device and the music are ready.
void orvel_init();
// Once per drawn frame; both values in seconds.
void orvel_update(float frameDelta, float demoTime);
// Once, after the main loop.
void orvel_cleanup();
// After every informational log line while the program is loading.
void loadingScreenTick();
