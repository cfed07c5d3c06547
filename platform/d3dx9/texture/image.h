// Decoded images and the scaling, mip reduction and texel packing the texture loader needs.
#pragma once

#include <d3dx9.h>

#include <cstdint>
#include <vector>

namespace d3dx {

// Rows top to bottom; 1 channel (grey) or 4 (R, G, B, A).
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;
};

struct DecodedImage {
    Image image;
    D3DFORMAT format = D3DFMT_UNKNOWN;  // what the content needs: L8, X8R8G8B8 or A8R8G8B8
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_PNG;
};

// PNG and JPEG. False for anything else or for damaged data.
bool decodeImage(const void* data, size_t size, DecodedImage* decoded);

UINT roundUpToPowerOfTwo(UINT value);
UINT fullMipCount(UINT width, UINT height);

// Bilinear (tent) scaling with pixel centres at half-integers.
Image resized(const Image& image, int width, int height);
// The next mip level: each texel the mean of a 2 × 2 block (2 × 1 once a side is 1).
Image halved(const Image& image);
// The same picture with 1 or 4 channels (grey becomes R = G = B, alpha 1; colour becomes luminance).
Image withChannels(const Image& image, int channels);

// Texels in a texture format: L8 one byte, A8R8G8B8 bytes B, G, R, A, X8R8G8B8 with A = 255.
void packTexels(const Image& image, D3DFORMAT format, uint8_t* destination, int pitch);

}  // namespace d3dx
