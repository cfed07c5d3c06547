// SDL keys as Win32 virtual-key codes.
#pragma once

#include <windows.h>

#include <SDL.h>

namespace layer::win32 {

// The virtual-key code of a key, or 0 for keys the layer does not map.
UINT virtualKeyOf(const SDL_Keysym& key);

}  // namespace layer::win32
