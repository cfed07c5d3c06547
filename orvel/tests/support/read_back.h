// Pixels read back from the device for checks, as 0xAARRGGBB with row 0 on top.
#pragma once

#include <d3d9.h>
#include <layer/d3d9_testing.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace enginetest {

// The back buffer; a test failure unless it is width × height.
std::vector<uint32_t> backBufferPixels(IDirect3DDevice9* device, int32_t width, int32_t height);

// Level 0 of a texture; a test failure, and empty, when its surface cannot be had.
std::vector<uint32_t> levelZeroPixels(IDirect3DTexture9* texture);

// The first `count` vertices of the buffer on stream 0, the one the last draw read; empty when
// there is none or it cannot be locked.
template <typename Vertex>
std::vector<Vertex> drawnVertices(IDirect3DDevice9* device, int count) {
    IDirect3DVertexBuffer9* buffer = layer::streamSource(device, 0);
    void* data = nullptr;
    if (!buffer || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) return {};
    std::vector<Vertex> vertices(count);
    std::memcpy(vertices.data(), data, sizeof(Vertex) * count);
    buffer->Unlock();
    return vertices;
}

// The colour channels of 0xAARRGGBB.
inline int redOf(uint32_t c) { return int((c >> 16) & 0xFF); }
inline int greenOf(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int blueOf(uint32_t c) { return int(c & 0xFF); }

}  // namespace enginetest
