// Whether there is a display to show windows on, and the SDL drivers the layer runs on without one.
#pragma once

namespace layer {

inline constexpr const char* kHeadlessVideoDriver = "offscreen";
inline constexpr const char* kHeadlessAudioDriver = "dummy";
inline constexpr const char* kAudioDriverVariable = "SDL_AUDIODRIVER";

// True when the environment variable is set and not empty.
bool variableSet(const char* name);

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool hasDisplay();

// True when the user chose SDL's video driver (SDL_VIDEODRIVER).
bool userChoseVideoDriver();

// Selects the headless video and audio drivers, keeping a driver the user chose; with
// replaceVideo the headless video driver replaces any other.
void selectHeadlessDrivers(bool replaceVideo = false);

// The audio driver to start with: the headless one when there is no display and the user chose
// no audio driver, otherwise null (SDL's own choice).
const char* preferredAudioDriver();

}  // namespace layer
