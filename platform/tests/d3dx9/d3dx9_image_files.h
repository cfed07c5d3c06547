// Image files made for the texture tests: PNGs chunk by chunk, zlib streams of zeros, files read whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace d3dx9test {

using Bytes = std::vector<uint8_t>;

void appendBigEndian(Bytes* out, uint32_t value);
// A chunk with a zero CRC: the decoder skips CRCs.
void appendChunk(Bytes* png, const char* type, const Bytes& data);
// The 13 bytes of an IHDR chunk.
Bytes pngHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace);

// A PNG with this header whose image data is `stream`, split into `pieces` IDAT chunks.
Bytes png(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace, const Bytes& stream,
          size_t pieces = 1);

// A zlib stream of `count` zero bytes (every row filter 0, every sample 0), made piecewise.
Bytes zeros(uint64_t count);

// A file's bytes (a failure when it does not open).
Bytes fileBytes(const std::string& path);

}  // namespace d3dx9test
