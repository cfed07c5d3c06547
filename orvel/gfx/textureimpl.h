// The private record of Texture.
#pragma once

#include "core/filehandler.h"
#include "core/vector.h"

#include <d3d9.h>

#include <cstddef>
#include <cstdint>

namespace orvel {

struct TextureImpl {
    TextureImpl() = default;
    ~TextureImpl();
    TextureImpl(const TextureImpl&) = delete;
    TextureImpl& operator=(const TextureImpl&) = delete;

    void init(int32_t width, int32_t height, int32_t format);
    void load(const FileName& file);
    void storeRgba(const Vector4* data);
    void storeGrayscale(const float* data);

    IDirect3DTexture9* d3d_instance = nullptr;
    bool initialised = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t allocatedWidth = 0;
    int32_t allocatedHeight = 0;
    float uScale = 0.0f;
    float vScale = 0.0f;
    // 0 RGBA (A8R8G8B8); 1 grayscale (A8 when created, L8 when loaded).
    int32_t format = 0;

private:
    // Locks level 0, hands `writeTexel` each texel of the width × height area in row order
    // (texelBytes apart, rows allocatedWidth texels apart), then unlocks and regenerates the
    // mip levels. Does nothing when there is nothing to write into.
    template <typename WriteTexel>
    void storeTexels(size_t texelBytes, WriteTexel writeTexel);
};

}  // namespace orvel
