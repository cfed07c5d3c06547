// Structure checks on PNG and JPEG files, made before the decoder sees them: the decoder
// trusts a few fields that it should not, and these checks refuse such files as damaged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx {

inline uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// Every chunk up to IEND lies inside the file: the decoder reserves what a data chunk claims
// before reading it, so one byte-count field could cost gigabytes.
bool pngChunksFitTheFile(const uint8_t* bytes, size_t size);

// No Huffman table defines more than 256 codes: the decoder copies a table's codes into
// arrays of that size without checking.
bool jpegHuffmanTablesFit(const uint8_t* bytes, size_t size);

}  // namespace d3dx
