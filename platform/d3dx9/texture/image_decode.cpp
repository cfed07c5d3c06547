// PNG and JPEG decoding with stb_image, kept private to this file. The file's layout is read once
// (describeImage) and checked before the decoder sees it; a PNG's image data is inflated once, by
// inflatePngImageData in place of the decoder's own inflater.
#include "decoder_memory.h"
#include "image.h"
#include "image_layout.h"
#include "image_structure.h"
#include "png_data.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_ZLIB  // its one use, a PNG's image data, is defined below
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

namespace {

// The PNG being decoded on this thread: the bytes its header allows its image data, and why
// inflating refused them.
struct PngInflation {
    uint64_t allowed = 0;
    std::string problem;
};
thread_local PngInflation* currentInflation = nullptr;

class InflationInScope {
public:
    explicit InflationInScope(PngInflation* inflation) { currentInflation = inflation; }
    ~InflationInScope() { currentInflation = nullptr; }
    InflationInScope(const InflationInScope&) = delete;
    InflationInScope& operator=(const InflationInScope&) = delete;
};

}  // namespace

// The decoder's inflate step for a PNG's image data (all IDAT chunks joined): exactly the bytes
// the header allows, or nothing.
static char* stbi_zlib_decode_malloc_guesssize_headerflag(const char* buffer, int length, int /*guess*/,
                                                          int* inflatedLength, int zlibHeader) {
    PngInflation* inflation = currentInflation;
    if (inflation == nullptr || length < 0) return nullptr;
    uint8_t* inflated = d3dx::inflatePngImageData(reinterpret_cast<const uint8_t*>(buffer), size_t(length),
                                                  zlibHeader != 0, inflation->allowed, &inflation->problem);
    if (inflated == nullptr) {
        stbi__err("image data", "the image data does not inflate as its header says");
        return nullptr;
    }
    *inflatedLength = int(inflation->allowed);
    return reinterpret_cast<char*>(inflated);
}

namespace d3dx {

namespace {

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

// An allocation that failed: the system's memory, or the decode limit.
DecodeResult memoryRefusal(std::string* reason) {
    if (decoderRanOutOfMemory()) return refused(DecodeResult::outOfMemory, "not enough memory", reason);
    return refused(DecodeResult::tooLarge, "decoding needs more than the limit of " + mebibytes(kMaxDecodeBytes),
                   reason);
}

// Why the decoder gave up: memory, the image data against its header, or the file in the
// decoder's own words.
DecodeResult decoderRefusal(const PngInflation& inflation, std::string* reason) {
    const char* why = stbi_failure_reason();
    if (inflation.problem == kNoMemoryToInflate || (why != nullptr && std::strcmp(why, "outofmem") == 0))
        return memoryRefusal(reason);
    if (decoderRanOutOfMemory()) return memoryRefusal(reason);
    if (!inflation.problem.empty()) return refused(DecodeResult::damaged, inflation.problem, reason);
    return refused(DecodeResult::damaged,
                   std::string("damaged (") + (why != nullptr ? why : "the decoder gave up") + ")", reason);
}

struct DecoderPixelsFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

D3DFORMAT formatOf(int channelsInFile) {
    switch (channelsInFile) {
        case 1: return D3DFMT_L8;
        case 3: return D3DFMT_X8R8G8B8;
        default: return D3DFMT_A8R8G8B8;  // grey with alpha, RGBA
    }
}

}  // namespace

DecodeResult decodeImage(const void* data, size_t size, DecodedImage* decoded, std::string* reason) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size == 0) return refused(DecodeResult::notAnImage, "no bytes", reason);
    ImageLayout layout;
    if (!describeImage(bytes, size, &layout))
        return refused(DecodeResult::notAnImage, "neither a PNG nor a JPEG file", reason);
    decoded->fileFormat = layout.fileFormat;
    static_assert(layer::kMaxImageFileBytes <= uint64_t(INT_MAX), "the decoder takes an int size");
    if (size > layer::kMaxImageFileBytes)
        return refused(DecodeResult::tooLarge,
                       std::to_string(size) + " bytes, more than an image within the decode limit can be", reason);
    if (!layout.declaresSize) return refused(DecodeResult::damaged, "no image header", reason);
    if (beyondDecodeLimit(layout.width, layout.height))
        return refused(DecodeResult::tooLarge,
                       std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                           " pixels, beyond the decode limit",
                       reason);
    std::string problem = structureProblem(layout);
    if (!problem.empty()) return refused(DecodeResult::damaged, std::move(problem), reason);

    // The decoder keeps all of a PNG's image data inflated, then the pixels; at the end the
    // decoded pixels and their copy here are held together.
    const bool png = layout.fileFormat == D3DXIFF_PNG;
    PngInflation inflation{png ? pngImageDataBytes(layout) : 0, {}};
    if (png && inflation.allowed == 0) return refused(DecodeResult::damaged, "its header gives no pixels", reason);
    if (inflation.allowed > kMaxDecodeBytes) return overMemoryLimit(inflation.allowed, reason);
    DecoderMemoryLimit memory(kMaxDecodeBytes);
    InflationInScope inScope(&inflation);
    int width = 0, height = 0, channelsInFile = 0;
    if (!stbi_info_from_memory(bytes, int(size), &width, &height, &channelsInFile))
        return decoderRefusal(inflation, reason);
    const int channels = channelsInFile == 1 ? 1 : 4;
    const uint64_t pixelBytes = uint64_t(width) * uint64_t(height) * uint64_t(channels);
    if (2 * pixelBytes > kMaxDecodeBytes) return overMemoryLimit(2 * pixelBytes, reason);

    const std::unique_ptr<stbi_uc, DecoderPixelsFree> pixels(
        stbi_load_from_memory(bytes, int(size), &width, &height, &channelsInFile, channels));
    if (pixels == nullptr) return decoderRefusal(inflation, reason);
    if (beyondDecodeLimit(uint64_t(width), uint64_t(height)))  // the decoder read another size than declared
        return refused(DecodeResult::tooLarge, "the decoded size is beyond the decode limit", reason);
    decoded->image = Image{width, height, channels,
                           std::vector<uint8_t>(pixels.get(), pixels.get() + size_t(width) * height * channels)};
    decoded->format = formatOf(channelsInFile);
    return DecodeResult::decoded;
}

}  // namespace d3dx
