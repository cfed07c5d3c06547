// Checks on an image's layout made before the decoder sees it: the decoder trusts a few fields
// that it should not, and these checks refuse such files as damaged.
#pragma once

#include "image_layout.h"

#include <string>

namespace d3dx {

// Every scan of a progressive JPEG is a pass over the whole image, so repeating one multiplies
// the decoding time. libjpeg's progressive scripts take at most 6 scans per component (6 for
// grey, 10 for YCbCr, 18 for CMYK); 20 per component leaves room for other encoders' scripts
// while a file that repeats a scan hundreds of times is refused.
constexpr int kMaxJpegScansPerComponent = 20;

// Empty when the layout passes: a PNG's chunks lie inside the file; a
// JPEG's Huffman tables fit and its scans are within kMaxJpegScansPerComponent for each
// component of the frame. Otherwise why not.
std::string structureProblem(const ImageLayout& layout);

}  // namespace d3dx
