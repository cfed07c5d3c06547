// Where the main loop reaches the engine's effect cache and tweak window.
#pragma once

// F5: reload every engine effect.
void reloadEngineEffects();
// F1: the tweak window.
bool isTweakWindowOpen();
void openTweakWindow();
// Shutdown, after the client's clean-up.
void destroyEngineEffects();
