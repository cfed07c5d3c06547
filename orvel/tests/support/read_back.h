// Pixels read back from the device for checks, as 0xAARRGGBB with row 0 on top.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace enginetest {

// The back buffer; a test failure unless it is width × height.
std::vector<uint32_t> backBufferPixels(IDirect3DDevice9* device, int32_t width, int32_t height);

// Level 0 of a texture; a test failure, and empty, when its surface cannot be had.
std::vector<uint32_t> levelZeroPixels(IDirect3DTexture9* texture);

// The channels of 0xAARRGGBB.
inline int alphaOf(uint32_t c) { return int(c >> 24); }
inline int redOf(uint32_t c) { return int((c >> 16) & 0xFF); }
inline int greenOf(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int blueOf(uint32_t c) { return int(c & 0xFF); }

}  // namespace enginetest
