// An image file as D3DXCreateTextureFromFileInMemoryEx takes it, short of the device: the
// header check and decode, scaling to powers of two, and every mip level packed as texels.
#include <d3d9/mip_chain.h>
#include <texture/image.h>

#include <cstdint>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    d3dx::DecodedImage decoded;
    if (d3dx::decodeImage(data, size, &decoded) != d3dx::DecodeResult::decoded) return 0;
    const int channels = decoded.format == D3DFMT_L8 ? 1 : 4;
    const UINT width = d3dx::roundUpToPowerOfTwo(UINT(decoded.image.width));
    const UINT height = d3dx::roundUpToPowerOfTwo(UINT(decoded.image.height));
    d3dx::Image level0 =
        d3dx::resized(d3dx::withChannels(std::move(decoded.image), channels), int(width), int(height));
    std::vector<uint8_t> texels;
    d3dx::forEachMipLevel(std::move(level0), d3d9gl::fullChainLength(width, height),
                          [&](const d3dx::Image& level, UINT) {
                              const int pitch = level.width * channels;
                              texels.resize(size_t(pitch) * level.height);
                              d3dx::packTexels(level, decoded.format, texels.data(), pitch);
                              return true;
                          });
    return 0;
}
