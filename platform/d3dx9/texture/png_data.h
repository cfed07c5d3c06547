// A PNG's image data judged against its header before the decoder inflates it: the decoder
// grows its buffer for as long as the stream inflates, so a tiny file could cost gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace d3dx {

// The bytes the header allows the image data to inflate to: for each interlace pass, a filter
// byte and the packed samples of every row. 0 for a header the decoder does not take.
uint64_t pngImageDataBytes(const uint8_t* bytes, size_t size);

// The problem pngImageDataProblem gives when memory for inflating could not be had.
inline constexpr const char* kNoMemoryToInflate = "not enough memory to inflate the image data";

// Empty when the IDAT chunks hold one whole zlib stream that inflates to at most `allowed`
// bytes; otherwise why not. Inflates into a small window, keeping none of the output. The
// chunks must fit the file (pngChunksFitTheFile).
std::string pngImageDataProblem(const uint8_t* bytes, size_t size, uint64_t allowed);

}  // namespace d3dx
