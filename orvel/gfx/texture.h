// An image that shaders sample: loaded from an image file in the data-file cache, or created
// empty at a requested size and filled from float pixels.
#pragma once

#include "core/filehandler.h"
#include "core/vector.h"
#include "gfx/id3dsurface.h"

#include <d3d9.h>

#include <cstdint>

namespace orvel {

struct TextureImpl;

class Texture : public ID3dSurface {
public:
    // Format code 0: RGBA (A8R8G8B8); 1: grayscale (A8).
    Texture(int32_t width, int32_t height, int32_t format);
    // No Direct3D texture until load.
    Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    IDirect3DTexture9* getD3DInstance() override;
    virtual ~Texture();

    // Each acts once: the first init or load that runs makes every later call do nothing.
    void init(int32_t width, int32_t height, int32_t format);
    void load(FileName file);

    // Row by row, width x height values: Vector4 for format code 0, float for code 1.
    void store(const float* data);
    void storeRgba(const Vector4* data);

    int32_t getWidth();
    int32_t getHeight();
    int32_t getAllocatedWidth();
    int32_t getAllocatedHeight();
    float getUScale();
    float getVScale();

    // Replaces the Direct3D texture; the previous one is not released.
    void setD3DInstance(IDirect3DTexture9* texture);

private:
    void storeGrayscale(const float* data);

    TextureImpl* impl;
};

}  // namespace orvel
