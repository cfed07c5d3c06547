// Texture's pixel stores: float pixels clamped to bytes, written into level 0.
#include "core/logger.h"
#include "gfx/textureimpl.h"

namespace orvel {
namespace {

// Clamped to [0, 1], times 255, truncated; NaN counts as 0.
unsigned char toByte(float value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value > 1.0f) {
        return 255;
    }
    return static_cast<unsigned char>(value * 255.0f);
}

}  // namespace

template <typename WriteTexel>
void TextureImpl::storeTexels(size_t texelBytes, WriteTexel writeTexel) {
    if (!d3d_instance) {
        return;
    }
    D3DLOCKED_RECT lockedRect{};
    // Locks the whole of level 0; the loop below writes only the requested width × height corner.
    SAFE_DX_CALL(d3d_instance->LockRect ( 0, &lockedRect, NULL, 0 ));
    unsigned char* bits = static_cast<unsigned char*>(lockedRect.pBits);
    if (!bits) {
        return;
    }
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            // Example: for RGBA with allocatedWidth 512, the texel at row 1, column 0 lands 4 ×
            // 512 = 2048 bytes in.
            writeTexel(bits + texelBytes * (static_cast<size_t>(r) * allocatedWidth + c));
        }
    }
    SAFE_DX_CALL(d3d_instance->UnlockRect ( 0 ));
    SAFE_DX_CALL(d3d_instance->SetAutoGenFilterType ( D3DTEXF_ANISOTROPIC ));
    // Rebuilds the sublevels from the new level 0 with the filter set above.
    d3d_instance->GenerateMipSubLevels();
}

void TextureImpl::storeRgba(const Vector4* data) {
    if (format == 1) {
        ORVEL_DEBUG_ERROR("Attempted to store rgba data to a grayscale texture.");
        return;
    }
    // Memory order x, y, z, w: blue, green, red, alpha of A8R8G8B8.
    storeTexels(4, [&data](unsigned char* texel) {
        const Vector4& pixel = *data++;
        texel[0] = toByte(pixel.x);
        texel[1] = toByte(pixel.y);
        texel[2] = toByte(pixel.z);
        texel[3] = toByte(pixel.w);
    });
}

void TextureImpl::storeGrayscale(const float* data) {
    // Code 1 and unknown codes pass; only code 0 is refused.
    if (format == 0) {
        ORVEL_DEBUG_ERROR("Attempted to store grayscale data to a rgba texture.");
        return;
    }
    // One byte per texel, for A8 textures made by init and L8 textures made by load.
    storeTexels(1, [&data](unsigned char* texel) { *texel = toByte(*data++); });
}

}  // namespace orvel
