#include "formats.h"

namespace d3d9gl {
namespace {

constexpr std::array<GLint, 4> kRgba{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};

// A8R8G8B8 is stored as bytes B, G, R, A, so GL_BGRA bytes upload it unchanged. X8R8G8B8
// keeps no alpha at all (GL_RGB8): sampling, blending and read-back see alpha 1.
// One-channel formats sample through swizzles: A8 as (0, 0, 0, a), L8 as (l, l, l, 1).
const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, kRgba, true, false},
    {D3DFMT_X8R8G8B8, 4, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, kRgba, true, false},
    {D3DFMT_A8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, false, false},
    {D3DFMT_L8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false, false},
    {D3DFMT_A8L8, 2, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}, false, false},
    {D3DFMT_R32F, 4, GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}, true, false},
    {D3DFMT_G16R16F, 4, GL_RG16F, GL_RG, GL_HALF_FLOAT, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}, true, false},
    {D3DFMT_A16B16G16R16F, 8, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, kRgba, true, false},
    {D3DFMT_A32B32G32R32F, 16, GL_RGBA32F, GL_RGBA, GL_FLOAT, kRgba, true, false},
    {D3DFMT_D24S8, 4, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, kRgba, false, true},
};

}  // namespace

const FormatInfo* findFormat(D3DFORMAT format) {
    for (const FormatInfo& info : kFormats)
        if (info.format == format) return &info;
    return nullptr;
}

std::array<float, 4> clearValue(const FormatInfo& format, D3DCOLOR color) {
    const float a = ((color >> 24) & 0xff) / 255.0f;
    const float r = ((color >> 16) & 0xff) / 255.0f;
    const float g = ((color >> 8) & 0xff) / 255.0f;
    const float b = (color & 0xff) / 255.0f;
    switch (format.format) {
        case D3DFMT_A8: return {a, 0, 0, 0};
        case D3DFMT_L8: return {r, 0, 0, 0};
        case D3DFMT_A8L8: return {r, a, 0, 0};
        default: return {r, g, b, a};
    }
}

}  // namespace d3d9gl
