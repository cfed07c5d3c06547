/*
 * Checks the environment for a display or a user-chosen SDL video driver, and sets SDL hints that
 * select the headless drivers.
 */
#include "headless.h"

#include <SDL.h>

#include <cstdlib>

namespace layer {
namespace {

// True when the environment variable is set and not empty.
bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool hasDisplay() { return variableSet("DISPLAY") || variableSet("WAYLAND_DISPLAY"); }

bool userChoseVideoDriver() { return variableSet(SDL_HINT_VIDEODRIVER); }

void selectHeadlessDrivers(bool replaceVideo) {
    // SDL_HINT_OVERRIDE outranks the SDL_VIDEODRIVER variable, so with replaceVideo the headless
    // driver wins even over the user's choice.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kHeadlessVideoDriver,
                            replaceVideo ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kHeadlessAudioDriver, SDL_HINT_DEFAULT);
}

void preferHeadlessAudio() {
    if (!hasDisplay()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kHeadlessAudioDriver, SDL_HINT_DEFAULT);
}

}  // namespace layer
