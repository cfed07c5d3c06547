/*
 * Pure mappings from Direct3D render, sampler and cull values to GL enumerations. Each one falls
 * back to a fixed default for values it does not know, so none of them fails.
 */
#include "gl_enums.h"

namespace d3d9gl {
namespace {

// Anisotropic filtering counts as linear here; its degree is not part of these mappings.
bool linear(DWORD filter) { return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC; }

}  // namespace

GLenum blendFactor(DWORD blend) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        // Any other factor, including an unknown one, blends as one.
        default: return GL_ONE;
    }
}

GLenum blendEquation(DWORD op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN: return GL_MIN;
        case D3DBLENDOP_MAX: return GL_MAX;
        // ADD, and any unknown value, adds.
        default: return GL_FUNC_ADD;
    }
}

GLenum compareFunc(DWORD d3dCompare) {
    switch (d3dCompare) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        // ALWAYS and unknown values pass every fragment.
        default: return GL_ALWAYS;
    }
}

GLenum wrapMode(DWORD address) {
    switch (address) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        // WRAP, and any mode not listed, repeats.
        default: return GL_REPEAT;
    }
}

GLenum magFilter(DWORD filter) { return linear(filter) ? GL_LINEAR : GL_NEAREST; }

// The minification filter picks the in-level filter and the mip filter picks how mip levels are
// used. For example, LINEAR with POINT gives GL_LINEAR_MIPMAP_NEAREST. With NONE, only level 0 is
// sampled. Any other mip filter blends between levels.
GLenum minFilter(DWORD minification, DWORD mipFilter) {
    const bool lin = linear(minification);
    switch (mipFilter) {
        case D3DTEXF_NONE: return lin ? GL_LINEAR : GL_NEAREST;
        case D3DTEXF_POINT: return lin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        default: return lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

GLenum polygonMode(DWORD fill) {
    switch (fill) {
        case D3DFILL_POINT: return GL_POINT;
        case D3DFILL_WIREFRAME: return GL_LINE;
        // SOLID and unknown modes fill.
        default: return GL_FILL;
    }
}

// NONE and unknown values disable culling.
bool cullsFaces(DWORD cull) { return cull == D3DCULL_CW || cull == D3DCULL_CCW; }

// With the upper-left clip origin GL judges winding as the image shows it (row 0 on top).
// D3DCULL_CCW culls counter-clockwise triangles: clockwise ones are in front.
GLenum frontFace(DWORD cull) { return cull == D3DCULL_CCW ? GL_CW : GL_CCW; }

}  // namespace d3d9gl
