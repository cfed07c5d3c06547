// Structure checks on PNG and JPEG files, made before the decoder sees them: the decoder
// trusts a few fields that it should not, and these checks refuse such files as damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace d3dx {

inline uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// SOF0 to SOF15: the markers of a frame header (not DHT, JPG or DAC).
bool isJpegFrameHeader(uint8_t marker);

// Every chunk up to IEND lies inside the file: the decoder reserves what a data chunk claims
// before reading it, so one byte-count field could cost gigabytes.
bool pngChunksFitTheFile(const uint8_t* bytes, size_t size);

// No Huffman table defines more than 256 codes: the decoder copies a table's codes into
// arrays of that size without checking.
bool jpegHuffmanTablesFit(const uint8_t* bytes, size_t size);

// Every scan of a progressive JPEG is a pass over the whole image, so repeating one multiplies
// the decoding time. libjpeg's progressive scripts take at most 6 scans per component (6 for
// grey, 10 for YCbCr, 18 for CMYK); 20 per component leaves room for other encoders' scripts
// while a file that repeats a scan hundreds of times is refused.
constexpr int kMaxJpegScansPerComponent = 20;

// Empty when the scans are within kMaxJpegScansPerComponent for each component of the frame
// (at most 4 counted); otherwise why not.
std::string jpegScanProblem(const uint8_t* bytes, size_t size);

}  // namespace d3dx
