/*
 * Forwards the main loop's key and shutdown hooks to the effect handler and the tweak record; the
 * tweak calls create the ResourceHandler if it does not exist yet.
 */
#include "demo/servicehooks.h"

#include "demo/ddatahandler.h"
#include "demo/resourcehandler.h"
#include "gfx/effecthandler.h"

void reloadEngineEffects() {
    orvel::EffectHandler::instance()->reloadAll();
}

bool isTweakWindowOpen() {
    return ResourceHandler::instance()->getDDataHandler()->isOpen();
}

void openTweakWindow() {
    ResourceHandler::instance()->getDDataHandler()->open();
}

void destroyEngineEffects() {
    orvel::EffectHandler::destroy();
}
