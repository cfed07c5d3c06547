// PNG and JPEG decoding with stb_image, kept private to this file.
#include "image.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstring>

namespace d3dx {

static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide, "the decoder refuses what the header check refuses");

namespace {

bool fileFormatOf(const uint8_t* bytes, size_t size, D3DXIMAGE_FILEFORMAT* format) {
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0) {
        *format = D3DXIFF_PNG;
        return true;
    }
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        *format = D3DXIFF_JPG;
        return true;
    }
    return false;
}

bool withinDecodeLimit(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           int64_t(width) * height <= kMaxImagePixels;
}

// Why stb_image gave up: a side beyond STBI_MAX_DIMENSIONS, or sizes that overflow, are "too large".
DecodeResult failure() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr && std::strcmp(reason, "too large") == 0 ? DecodeResult::tooLarge
                                                                       : DecodeResult::damaged;
}

}  // namespace

DecodeResult decodeImage(const void* data, size_t size, DecodedImage* decoded) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size == 0 || size > size_t(INT_MAX)) return DecodeResult::notAnImage;
    if (!fileFormatOf(bytes, size, &decoded->fileFormat)) return DecodeResult::notAnImage;
    int width = 0, height = 0, channelsInFile = 0;
    if (!stbi_info_from_memory(bytes, int(size), &width, &height, &channelsInFile)) return failure();
    if (!withinDecodeLimit(width, height)) return DecodeResult::tooLarge;
    const int channels = channelsInFile == 1 ? 1 : 4;
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &width, &height, &channelsInFile, channels);
    if (pixels == nullptr) return failure();
    if (!withinDecodeLimit(width, height)) {
        stbi_image_free(pixels);
        return DecodeResult::tooLarge;
    }
    decoded->image = Image{width, height, channels,
                           std::vector<uint8_t>(pixels, pixels + size_t(width) * height * channels)};
    stbi_image_free(pixels);
    switch (channelsInFile) {
        case 1: decoded->format = D3DFMT_L8; break;
        case 3: decoded->format = D3DFMT_X8R8G8B8; break;
        default: decoded->format = D3DFMT_A8R8G8B8; break;  // grey with alpha, RGBA
    }
    return DecodeResult::decoded;
}

}  // namespace d3dx
