/*
 * Turns a parsed ImageLayout into an empty string when it passes, or a short reason when it does
 * not, choosing the PNG or the JPEG check by fileFormat.
 */
#include "image_structure.h"

namespace d3dx {

namespace {

std::string pngProblem(const PngLayout& png) { return png.chunksFit ? std::string() : "a chunk runs past the file"; }

std::string jpegProblem(const JpegLayout& jpeg) {
    if (!jpeg.huffmanTablesFit) return "a Huffman table has more than 256 codes";
    // A frame of 3 components allows 60 scans, so 61 are refused.
    const int allowed = kMaxJpegScansPerComponent * jpeg.components;
    if (jpeg.scans <= allowed) return {};
    return std::to_string(jpeg.scans) + " scans, more than the " + std::to_string(allowed) + " allowed for " +
           std::to_string(jpeg.components) + (jpeg.components == 1 ? " component" : " components");
}

}  // namespace

std::string structureProblem(const ImageLayout& layout) {
    return layout.fileFormat == D3DXIFF_PNG ? pngProblem(layout.png) : jpegProblem(layout.jpeg);
}

}  // namespace d3dx
