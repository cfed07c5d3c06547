// A PNG's image data, inflated once for the decoder, within what its header allows: the decoder's
// own inflater grows its buffer for as long as the stream inflates, so a tiny file could cost the
// whole decode limit and data past the image would pass unnoticed.
#pragma once

#include "image_layout.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace d3dx {

// The bytes the header allows the image data to inflate to: for each interlace pass, a filter
// byte and the packed samples of every row. 0 for a header the decoder does not take.
uint64_t pngImageDataBytes(const ImageLayout& layout);

// The problem pngImageDataProblem gives when memory for inflating could not be had.
inline constexpr const char* kNoMemoryToInflate = "not enough memory to inflate the image data";

// The image data inflated into a block of exactly `allowed` bytes from decoderAllocate (freed with
// decoderFree), for the zlib stream `data` (a raw deflate stream when !zlibHeader). Null when the
// stream does not inflate to exactly that many bytes, with *problem telling why.
uint8_t* inflatePngImageData(const uint8_t* data, size_t size, bool zlibHeader, uint64_t allowed,
                             std::string* problem);

}  // namespace d3dx
