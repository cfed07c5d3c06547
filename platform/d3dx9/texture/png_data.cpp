#include "png_data.h"

#include "image_structure.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <new>

namespace d3dx {

namespace {

constexpr size_t kSignature = 8;

int samplesPerPixel(uint8_t colourType) {
    switch (colourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette index
        case 4: return 2;  // grey and alpha
        case 6: return 4;  // RGBA
        default: return 0;
    }
}

uint64_t passBytes(uint64_t width, uint64_t height, uint64_t bitsPerPixel) {
    if (width == 0 || height == 0) return 0;
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

bool isChunk(const uint8_t* chunk, const char* type) { return std::memcmp(chunk + 4, type, 4) == 0; }

// Feeds every IDAT chunk's data, in file order, to `take` until it returns false.
template <typename Take>
void forEachImageDataChunk(const uint8_t* bytes, size_t size, Take take) {
    for (size_t at = kSignature; at + 12 <= size;) {
        const uint32_t length = bigEndian(bytes + at, 4);
        if (isChunk(bytes + at, "IEND")) return;
        if (isChunk(bytes + at, "IDAT") && !take(bytes + at + 8, length)) return;
        at += 12 + size_t(length);
    }
}

}  // namespace

uint64_t pngImageDataBytes(const uint8_t* bytes, size_t size) {
    const size_t at = kSignature;  // IHDR comes first
    if (at + 8 + 13 > size || !isChunk(bytes + at, "IHDR")) return 0;
    const uint8_t* header = bytes + at + 8;
    const uint64_t width = bigEndian(header, 4), height = bigEndian(header + 4, 4);
    const uint64_t bitsPerPixel = uint64_t(header[8]) * samplesPerPixel(header[9]);
    if (bitsPerPixel == 0) return 0;
    if (header[12] == 0) return passBytes(width, height, bitsPerPixel);
    // Adam7: each pass takes every step-th pixel from an origin in both directions (none when
    // the image ends before the origin).
    static const int kOrigin[2][7] = {{0, 4, 0, 2, 0, 1, 0}, {0, 0, 4, 0, 2, 0, 1}};
    static const int kStep[2][7] = {{8, 8, 4, 4, 2, 2, 1}, {8, 8, 8, 4, 4, 2, 2}};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const uint64_t across = (width + kStep[0][pass] - 1 - kOrigin[0][pass]) / kStep[0][pass];
        const uint64_t down = (height + kStep[1][pass] - 1 - kOrigin[1][pass]) / kStep[1][pass];
        total += passBytes(across, down, bitsPerPixel);
    }
    return total;
}

std::string pngImageDataProblem(const uint8_t* bytes, size_t size, uint64_t allowed) {
    constexpr size_t kWindow = size_t(1) << 16;
    const std::unique_ptr<uint8_t[]> window(new (std::nothrow) uint8_t[kWindow]);
    z_stream stream{};
    if (window == nullptr || inflateInit(&stream) != Z_OK) return kNoMemoryToInflate;
    std::string problem;
    int status = Z_OK;
    forEachImageDataChunk(bytes, size, [&](const uint8_t* data, uint32_t length) {
        stream.next_in = const_cast<uint8_t*>(data);
        stream.avail_in = length;
        do {
            stream.next_out = window.get();
            stream.avail_out = kWindow;
            status = inflate(&stream, Z_NO_FLUSH);
            if (stream.total_out > allowed) {
                problem = "the image data inflates to more than the " + std::to_string(allowed) +
                          " bytes its header allows";
                return false;
            }
        } while (status == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
        if (status == Z_MEM_ERROR) problem = kNoMemoryToInflate;
        if (status == Z_BUF_ERROR) status = Z_OK;  // all of this chunk taken: the next one goes on
        return status == Z_OK;
    });
    if (problem.empty() && status != Z_STREAM_END && status != Z_OK)
        problem = std::string("damaged image data (") + (stream.msg != nullptr ? stream.msg : "zlib error") + ")";
    else if (problem.empty() && status == Z_OK)
        problem = stream.total_in == 0 ? "no image data" : "the image data ends before its stream";
    inflateEnd(&stream);
    return problem;
}

}  // namespace d3dx
