// Whether there is a display to show windows on, and the SDL drivers the layer runs on without one.
// The drivers are asked for through SDL's hints at default priority, so a driver the user chose
// (SDL_VIDEODRIVER, SDL_AUDIODRIVER) still wins.
#pragma once

namespace layer {

inline constexpr const char* kHeadlessVideoDriver = "offscreen";
inline constexpr const char* kHeadlessAudioDriver = "dummy";

// True when DISPLAY or WAYLAND_DISPLAY names a display.
bool hasDisplay();

// True when the user chose SDL's video driver (SDL_VIDEODRIVER).
bool userChoseVideoDriver();

// Asks for the headless video and audio drivers; with replaceVideo the headless video driver
// replaces any other, the user's choice included.
void selectHeadlessDrivers(bool replaceVideo = false);

// Asks for the headless audio driver when there is no display.
void preferHeadlessAudio();

}  // namespace layer
