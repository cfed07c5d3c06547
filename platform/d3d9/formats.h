// One table of the texture and surface formats the device supports and their GL forms.
#pragma once

#include <d3d9.h>
#include <epoxy/gl.h>

#include <array>

namespace d3d9gl {

struct FormatInfo {
    D3DFORMAT format;
    UINT bytesPerPixel;
    GLenum internalFormat;
    GLenum uploadFormat;  // client-memory layout of one pixel, as Direct3D stores it
    GLenum uploadType;
    std::array<GLint, 4> swizzle;  // what sampling returns for r, g, b, a
    bool renderTarget;             // usable as a colour render target
    bool depthStencil;
};

// Null when the device does not support the format.
const FormatInfo* findFormat(D3DFORMAT format);

// A colour in the channel order of the GL texture (for clears and fills).
std::array<float, 4> clearValue(const FormatInfo& format, D3DCOLOR color);

}  // namespace d3d9gl
