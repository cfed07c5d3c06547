// The layout of a PNG or JPEG file, read in one walk over its chunks or segments as the decoder
// (stb_image) walks them: every check made before decoding reads this description.
#pragma once

#include <d3dx9.h>

#include <cstddef>
#include <cstdint>

namespace d3dx {

inline uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// From the IHDR chunk (always the first) and the walk up to IEND.
struct PngLayout {
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;
    uint8_t interlace = 0;
    // Every chunk up to IEND lies inside the file: the decoder reserves what a data chunk claims
    // before reading it, so one byte-count field could cost gigabytes.
    bool chunksFit = false;
};

// From the segments the decoder reads: the header's up to the frame header, then the image's.
struct JpegLayout {
    int components = 1;  // of the frame header, counted up to 4
    int scans = 0;
    // No Huffman table defines more than 256 codes: the decoder copies a table's codes into
    // arrays of that size without checking.
    bool huffmanTablesFit = true;
};

struct ImageLayout {
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_PNG;
    bool declaresSize = false;  // a header the decoder reads declares the image's size
    uint32_t width = 0;
    uint32_t height = 0;
    PngLayout png;
    JpegLayout jpeg;
};

// False for data that is neither a PNG nor a JPEG file.
bool describeImage(const uint8_t* bytes, size_t size, ImageLayout* layout);

}  // namespace d3dx
