// A client that does nothing: the engine runs on its own.
#include "demo/client.h"

void orvel_initOptions(InitOptions*) {}

void orvel_init() {}

void orvel_update(float, float) {}

void orvel_cleanup() {}

void loadingScreenTick() {}
