// PNG and JPEG decoding with stb_image, kept private to this file.
#include "image.h"
#include "image_structure.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstring>

namespace d3dx {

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

// The size the PNG's IHDR chunk (always the first) declares.
bool declaredPngSize(const uint8_t* bytes, size_t size, uint32_t* width, uint32_t* height) {
    if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    *width = bigEndian(bytes + 16, 4);
    *height = bigEndian(bytes + 20, 4);
    return true;
}

// The size the JPEG's first frame header declares, found by walking the marker segments.
bool declaredJpegSize(const uint8_t* bytes, size_t size, uint32_t* width, uint32_t* height) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // end of image or a scan before any frame
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) return false;
            *height = bigEndian(bytes + at + 5, 2);
            *width = bigEndian(bytes + at + 7, 2);
            return true;
        }
        at += 2 + bigEndian(bytes + at + 2, 2);
    }
    return false;
}

bool beyondDecodeLimit(uint64_t width, uint64_t height) {
    return width > uint64_t(kMaxImageSide) || height > uint64_t(kMaxImageSide) ||
           width * height > uint64_t(kMaxImagePixels);
}

}  // namespace

DecodeResult decodeImage(const void* data, size_t size, DecodedImage* decoded) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size == 0 || size > size_t(INT_MAX)) return DecodeResult::notAnImage;
    if (!fileFormatOf(bytes, size, &decoded->fileFormat)) return DecodeResult::notAnImage;
    uint32_t declaredWidth = 0, declaredHeight = 0;
    const bool declared = decoded->fileFormat == D3DXIFF_PNG
                              ? declaredPngSize(bytes, size, &declaredWidth, &declaredHeight)
                              : declaredJpegSize(bytes, size, &declaredWidth, &declaredHeight);
    if (!declared) return DecodeResult::damaged;
    if (beyondDecodeLimit(declaredWidth, declaredHeight)) return DecodeResult::tooLarge;
    const bool structureFits = decoded->fileFormat == D3DXIFF_PNG ? pngChunksFitTheFile(bytes, size)
                                                                   : jpegHuffmanTablesFit(bytes, size);
    if (!structureFits) return DecodeResult::damaged;
    int width = 0, height = 0, channelsInFile = 0;
    if (!stbi_info_from_memory(bytes, int(size), &width, &height, &channelsInFile)) return DecodeResult::damaged;
    const int channels = channelsInFile == 1 ? 1 : 4;
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &width, &height, &channelsInFile, channels);
    if (pixels == nullptr) return DecodeResult::damaged;
    if (beyondDecodeLimit(uint64_t(width), uint64_t(height))) {  // the decoder read another size than declared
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
