// Decoded images and the scaling, mip reduction and texel packing the texture loader needs.
#pragma once

#include <d3dx9.h>
#include <layer/load_limits.h>

#include <cstdint>
#include <functional>
#include <string>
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

// The decode limit. An image is decoded only when its side is at most kMaxImageSide, it has at
// most kMaxImagePixels pixels, and decoding it holds at most kMaxDecodeBytes at its peak: the
// decoder's buffers (the inflated PNG data, 16-bit samples, every component of a JPEG and the
// coefficients of a progressive one, each format conversion) and the decoded image with its
// copy here. The sizes and what the header shows are judged before any pixel is decoded; the
// decoder's allocations are counted against the rest.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;
constexpr size_t kMaxDecodeBytes = layer::kMaxLoadBytes;

// outOfMemory: the system refused memory the decode limit allowed.
enum class DecodeResult { decoded, notAnImage, tooLarge, damaged, outOfMemory };

// PNG and JPEG: notAnImage for any other kind of data. Unless decoded, *reason (when given)
// tells why, in a few words.
DecodeResult decodeImage(const void* data, size_t size, DecodedImage* decoded, std::string* reason = nullptr);

UINT roundUpToPowerOfTwo(UINT value);

// Bilinear (tent) scaling with pixel centres at half-integers; the image itself when it
// already has the size.
Image resized(Image image, int width, int height);
// The next mip level: each texel the mean of a 2 × 2 block (2 × 1 once a side is 1).
Image halved(const Image& image);
// The same picture with 1 or 4 channels (grey becomes R = G = B, alpha 1; colour becomes luminance).
Image withChannels(Image image, int channels);

// Calls `take` with level 0 and each of the next `count - 1` halvings, in order; stops at
// the first call that returns false, and then returns false.
bool forEachMipLevel(Image level0, UINT count, const std::function<bool(const Image& level, UINT index)>& take);

// Texels in a texture format: L8 one byte, A8R8G8B8 bytes B, G, R, A, X8R8G8B8 with A = 255.
void packTexels(const Image& image, D3DFORMAT format, uint8_t* destination, int pitch);

}  // namespace d3dx
