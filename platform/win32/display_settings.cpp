#include "display_settings.h"

#include <windows.h>

#include <layer/sdl_video.h>

#include <optional>

namespace layer::win32 {
namespace {

std::optional<SDL_DisplayMode> chosenMode;

}  // namespace

bool fullscreenModeFor(int width, int height, SDL_DisplayMode* mode) {
    if (!chosenMode || chosenMode->w != width || chosenMode->h != height) return false;
    *mode = *chosenMode;
    return true;
}

}  // namespace layer::win32

// The mode is checked against the display's list here; SDL switches to it when the
// full-screen pop-up window of that size is created. Without a display every change fails.
LONG ChangeDisplaySettingsA(DEVMODEA* devMode, DWORD /*flags*/) {
    using layer::win32::chosenMode;
    if (devMode == nullptr) {
        chosenMode.reset();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!layer::initVideo() || layer::isHeadless()) return DISP_CHANGE_FAILED;
    SDL_DisplayMode wanted{};
    if (SDL_GetDesktopDisplayMode(0, &wanted) != 0) return DISP_CHANGE_FAILED;
    if (devMode->dmFields & DM_PELSWIDTH) wanted.w = static_cast<int>(devMode->dmPelsWidth);
    if (devMode->dmFields & DM_PELSHEIGHT) wanted.h = static_cast<int>(devMode->dmPelsHeight);
    wanted.format = 0;
    wanted.refresh_rate = 0;
    SDL_DisplayMode closest{};
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr) return DISP_CHANGE_FAILED;
    if (closest.w != wanted.w || closest.h != wanted.h) return DISP_CHANGE_FAILED;
    chosenMode = closest;
    return DISP_CHANGE_SUCCESSFUL;
}
