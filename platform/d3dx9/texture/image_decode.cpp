// PNG and JPEG decoding with stb_image, kept private to this file.
#include "decoder_memory.h"
#include "image.h"
#include "image_structure.h"
#include "png_data.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) d3dx::decoderAllocate(size)
#define STBI_REALLOC(block, size) d3dx::decoderReallocate(block, size)
#define STBI_FREE(block) d3dx::decoderFree(block)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstring>
#include <memory>
#include <string>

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
        if (isJpegFrameHeader(marker)) {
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

DecodeResult refused(DecodeResult result, std::string why, std::string* reason) {
    if (reason != nullptr) *reason = std::move(why);
    return result;
}

std::string mebibytes(uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB"; }

DecodeResult overMemoryLimit(uint64_t bytes, std::string* reason) {
    return refused(DecodeResult::tooLarge,
                   "decoding needs " + mebibytes(bytes) + ", more than the limit of " + mebibytes(kMaxDecodeBytes),
                   reason);
}

DecodeResult outOfMemory(std::string* reason) {
    return refused(DecodeResult::outOfMemory, "not enough memory", reason);
}

// Why the decoder gave up: the system's memory, the decode limit, or the file in its own words.
DecodeResult decoderRefusal(std::string* reason) {
    if (decoderRanOutOfMemory()) return outOfMemory(reason);
    const char* why = stbi_failure_reason();
    if (why != nullptr && std::strcmp(why, "outofmem") == 0)  // an allocation beyond the limit
        return refused(DecodeResult::tooLarge, "decoding needs more than the limit of " + mebibytes(kMaxDecodeBytes),
                       reason);
    return refused(DecodeResult::damaged,
                   std::string("damaged (") + (why != nullptr ? why : "the decoder gave up") + ")", reason);
}

struct DecoderPixelsFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// The checks of the file's structure that the decoder leaves out or makes too late.
DecodeResult checkStructure(const uint8_t* bytes, size_t size, D3DXIMAGE_FILEFORMAT format, std::string* reason) {
    if (format == D3DXIFF_PNG) {
        if (!pngChunksFitTheFile(bytes, size))
            return refused(DecodeResult::damaged, "a chunk runs past the file", reason);
        return DecodeResult::decoded;
    }
    if (!jpegHuffmanTablesFit(bytes, size))
        return refused(DecodeResult::damaged, "a Huffman table has more than 256 codes", reason);
    std::string scans = jpegScanProblem(bytes, size);
    if (!scans.empty()) return refused(DecodeResult::damaged, std::move(scans), reason);
    return DecodeResult::decoded;
}

}  // namespace

DecodeResult decodeImage(const void* data, size_t size, DecodedImage* decoded, std::string* reason) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size == 0) return refused(DecodeResult::notAnImage, "no bytes", reason);
    if (!fileFormatOf(bytes, size, &decoded->fileFormat))
        return refused(DecodeResult::notAnImage, "neither a PNG nor a JPEG file", reason);
    static_assert(layer::kMaxImageFileBytes <= uint64_t(INT_MAX), "the decoder takes an int size");
    if (size > layer::kMaxImageFileBytes)
        return refused(DecodeResult::tooLarge,
                       std::to_string(size) + " bytes, more than an image within the decode limit can be", reason);
    const bool png = decoded->fileFormat == D3DXIFF_PNG;
    uint32_t declaredWidth = 0, declaredHeight = 0;
    const bool declared = png ? declaredPngSize(bytes, size, &declaredWidth, &declaredHeight)
                              : declaredJpegSize(bytes, size, &declaredWidth, &declaredHeight);
    if (!declared) return refused(DecodeResult::damaged, "no image header", reason);
    if (beyondDecodeLimit(declaredWidth, declaredHeight))
        return refused(DecodeResult::tooLarge,
                       std::to_string(declaredWidth) + " x " + std::to_string(declaredHeight) +
                           " pixels, beyond the decode limit",
                       reason);
    const DecodeResult structure = checkStructure(bytes, size, decoded->fileFormat, reason);
    if (structure != DecodeResult::decoded) return structure;

    // The decoder keeps all of a PNG's image data inflated, then the pixels; at the end the
    // decoded pixels and their copy here are held together.
    const uint64_t imageData = png ? pngImageDataBytes(bytes, size) : 0;
    if (png && imageData == 0) return refused(DecodeResult::damaged, "its header gives no pixels", reason);
    if (imageData > kMaxDecodeBytes) return overMemoryLimit(imageData, reason);
    DecoderMemoryLimit memory(kMaxDecodeBytes);
    int width = 0, height = 0, channelsInFile = 0;
    if (!stbi_info_from_memory(bytes, int(size), &width, &height, &channelsInFile)) return decoderRefusal(reason);
    const int channels = channelsInFile == 1 ? 1 : 4;
    const uint64_t pixelBytes = uint64_t(width) * uint64_t(height) * uint64_t(channels);
    if (2 * pixelBytes > kMaxDecodeBytes) return overMemoryLimit(2 * pixelBytes, reason);
    if (png) {
        std::string problem = pngImageDataProblem(bytes, size, imageData);
        if (problem == kNoMemoryToInflate) return outOfMemory(reason);
        if (!problem.empty()) return refused(DecodeResult::damaged, std::move(problem), reason);
    }

    const std::unique_ptr<stbi_uc, DecoderPixelsFree> pixels(
        stbi_load_from_memory(bytes, int(size), &width, &height, &channelsInFile, channels));
    if (pixels == nullptr) return decoderRefusal(reason);
    if (beyondDecodeLimit(uint64_t(width), uint64_t(height)))  // the decoder read another size than declared
        return refused(DecodeResult::tooLarge, "the decoded size is beyond the decode limit", reason);
    decoded->image = Image{width, height, channels,
                           std::vector<uint8_t>(pixels.get(), pixels.get() + size_t(width) * height * channels)};
    switch (channelsInFile) {
        case 1: decoded->format = D3DFMT_L8; break;
        case 3: decoded->format = D3DFMT_X8R8G8B8; break;
        default: decoded->format = D3DFMT_A8R8G8B8; break;  // grey with alpha, RGBA
    }
    return DecodeResult::decoded;
}

}  // namespace d3dx
