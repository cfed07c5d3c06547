// The engine's window and device for the tests that draw through the engine: one window for the
// program (its SDL window lives until exit) and a fresh device on it for each test.
#pragma once

#include "demo/d3dwindow.h"

#include <d3d9.h>

namespace enginetest {

// The device in the resource handler, or null. The first call makes the program's window with
// `options`, and its device; later calls give that window a fresh device and ignore `options`.
IDirect3DDevice9* openEngineDevice(const InitOptions& options);

// Cleans up the resource handler, the device with it, and empties the window's viewport stack,
// which a test may leave with a target switched in.
void closeEngineDevice();

}  // namespace enginetest
