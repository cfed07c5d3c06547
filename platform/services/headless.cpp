#include "headless.h"

#include <cstdlib>

namespace layer {
namespace {

constexpr const char* kVideoVariable = "SDL_VIDEODRIVER";

}  // namespace

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool hasDisplay() { return variableSet("DISPLAY") || variableSet("WAYLAND_DISPLAY"); }

bool userChoseVideoDriver() { return variableSet(kVideoVariable); }

void selectHeadlessDrivers(bool replaceVideo) {
    // An overwrite flag of 0 keeps a driver the user chose.
    setenv(kVideoVariable, kHeadlessVideoDriver, replaceVideo ? 1 : 0);
    setenv(kAudioDriverVariable, kHeadlessAudioDriver, 0);
}

const char* preferredAudioDriver() {
    return !hasDisplay() && !variableSet(kAudioDriverVariable) ? kHeadlessAudioDriver : nullptr;
}

}  // namespace layer
