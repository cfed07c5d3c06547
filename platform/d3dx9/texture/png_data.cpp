/*
 * Computes the exact byte count a PNG's header implies for its filtered image data, and inflates
 * the joined image data with zlib into a buffer of exactly that size. The buffer and zlib's own
 * state both go through the decoder's counted allocator, so inflating stays under the decode
 * limit. Any shortfall, excess or zlib failure frees the buffer and leaves a reason in *problem.
 */
#include "png_data.h"

#include "decoder_memory.h"

#include <zlib.h>

#include <climits>

namespace d3dx {

namespace {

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
    // Each row is one filter-type byte plus its packed bits rounded up to whole bytes: width 3 at
    // 4 bits per pixel needs 1 + 2 = 3 bytes per row.
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

// zlib's own state through the decoder's allocator, counted against the decode limit.
voidpf allocateState(voidpf, uInt items, uInt size) { return decoderAllocate(size_t(items) * size); }
void freeState(voidpf, voidpf block) { decoderFree(block); }

// Why an inflate with Z_FINISH into exactly `allowed` bytes did not give them; empty when it did.
std::string inflateProblem(int status, const z_stream& stream, uint64_t allowed) {
    switch (status) {
        case Z_STREAM_END:
            // Z_FINISH reached the stream's end; the output must also be filled to its last byte.
            return stream.avail_out == 0 ? std::string() : "the image data inflates to fewer bytes than its header needs";
        case Z_MEM_ERROR: return kNoMemoryToInflate;
        case Z_BUF_ERROR:
            // A full output with input left over means the data inflates beyond allowed.
            if (stream.avail_out == 0 && stream.avail_in > 0)
                return "the image data inflates to more than the " + std::to_string(allowed) +
                       " bytes its header allows";
            return stream.total_in == 0 ? "no image data" : "the image data ends before its stream";
        default:
            return std::string("damaged image data (") + (stream.msg != nullptr ? stream.msg : "zlib error") + ")";
    }
}

}  // namespace

uint64_t pngImageDataBytes(const ImageLayout& layout) {
    if (!layout.declaresSize || layout.fileFormat != D3DXIFF_PNG) return 0;
    const uint64_t width = layout.width, height = layout.height;
    // An unknown colour type gives 0 samples, and with it 0 bytes.
    const uint64_t bitsPerPixel = uint64_t(layout.png.bitDepth) * samplesPerPixel(layout.png.colourType);
    if (bitsPerPixel == 0) return 0;
    if (layout.png.interlace == 0) return passBytes(width, height, bitsPerPixel);
    // Adam7: each pass takes every step-th pixel from an origin in both directions (none when
    // the image ends before the origin).
    static const int kOrigin[2][7] = {{0, 4, 0, 2, 0, 1, 0}, {0, 0, 4, 0, 2, 0, 1}};
    static const int kStep[2][7] = {{8, 8, 4, 4, 2, 2, 1}, {8, 8, 8, 4, 4, 2, 2}};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        // Counts the pixels at the origin, origin + step and so on below the side: width 5 in pass
        // 1 (origin 4, step 8) gives (5 + 3) / 8 = 1 column, and width 4 gives 0.
        const uint64_t across = (width + kStep[0][pass] - 1 - kOrigin[0][pass]) / kStep[0][pass];
        const uint64_t down = (height + kStep[1][pass] - 1 - kOrigin[1][pass]) / kStep[1][pass];
        total += passBytes(across, down, bitsPerPixel);
    }
    return total;
}

uint8_t* inflatePngImageData(const uint8_t* data, size_t size, bool zlibHeader, uint64_t allowed,
                             std::string* problem) {
    // zlib's counters are uInt, so both sizes must fit in a single call's avail_in and avail_out.
    if (allowed == 0 || allowed > UINT_MAX || size > UINT_MAX) {
        *problem = "its header gives no pixels";
        return nullptr;
    }
    auto* out = static_cast<uint8_t*>(decoderAllocate(size_t(allowed)));
    z_stream stream{};
    stream.zalloc = allocateState;
    stream.zfree = freeState;
    // Negative window bits select raw deflate, for data without a zlib header; decoderFree returns
    // at once when out is null.
    if (out == nullptr || inflateInit2(&stream, zlibHeader ? MAX_WBITS : -MAX_WBITS) != Z_OK) {
        decoderFree(out);
        *problem = kNoMemoryToInflate;
        return nullptr;
    }
    stream.next_in = const_cast<uint8_t*>(data);
    stream.avail_in = uInt(size);
    stream.next_out = out;
    stream.avail_out = uInt(allowed);
    *problem = inflateProblem(inflate(&stream, Z_FINISH), stream, allowed);
    // Releases zlib's state through freeState on every path, before the buffer is kept or freed.
    inflateEnd(&stream);
    if (problem->empty()) return out;
    decoderFree(out);
    return nullptr;
}

}  // namespace d3dx
