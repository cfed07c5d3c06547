#include "gl_state.h"

#include <algorithm>

namespace d3d9gl {
namespace {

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
        default: return GL_ONE;
    }
}

GLenum blendEquation(DWORD op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN: return GL_MIN;
        case D3DBLENDOP_MAX: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

GLenum wrapMode(DWORD address) {
    switch (address) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

bool linear(DWORD filter) { return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC; }

GLenum minFilter(DWORD minification, DWORD mipFilter) {
    const bool lin = linear(minification);
    switch (mipFilter) {
        case D3DTEXF_NONE: return lin ? GL_LINEAR : GL_NEAREST;
        case D3DTEXF_POINT: return lin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        default: return lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

void enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

}  // namespace

GLenum compareFunc(DWORD d3dCompare) {
    switch (d3dCompare) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

GlState::GlState() {
    glCreateSamplers(GLsizei(samplers_.size()), samplers_.data());
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
}

GlState::~GlState() { glDeleteSamplers(GLsizei(samplers_.size()), samplers_.data()); }

void GlState::apply(StateRecord& record) {
    const uint32_t dirty = record.dirty();
    if (dirty & kDirtyDepth) {
        enable(GL_DEPTH_TEST, record.render(D3DRS_ZENABLE) != D3DZB_FALSE);
        glDepthMask(record.render(D3DRS_ZWRITEENABLE) ? GL_TRUE : GL_FALSE);
        glDepthFunc(compareFunc(record.render(D3DRS_ZFUNC)));
    }
    if (dirty & kDirtyBlend) {
        // One factor pair for colour and alpha: destination alpha blends like colour.
        enable(GL_BLEND, record.render(D3DRS_ALPHABLENDENABLE) != FALSE);
        glBlendFunc(blendFactor(record.render(D3DRS_SRCBLEND)), blendFactor(record.render(D3DRS_DESTBLEND)));
        glBlendEquation(blendEquation(record.render(D3DRS_BLENDOP)));
    }
    if (dirty & kDirtyRaster) {
        const DWORD cull = record.render(D3DRS_CULLMODE);
        enable(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
        // With the upper-left clip origin GL judges winding as the image shows it (row 0 on
        // top). D3DCULL_CCW culls counter-clockwise triangles: clockwise ones are in front.
        glFrontFace(cull == D3DCULL_CCW ? GL_CW : GL_CCW);
        glCullFace(GL_BACK);
        const DWORD fill = record.render(D3DRS_FILLMODE);
        glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                         : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                                     : GL_FILL);
    }
    if (dirty & kDirtyColorMask) {
        const DWORD mask = record.render(D3DRS_COLORWRITEENABLE);
        glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
    }
    if (dirty & kDirtyStencil) enable(GL_STENCIL_TEST, record.render(D3DRS_STENCILENABLE) != FALSE);
    if (dirty & kDirtySamplers) {
        for (DWORD i = 0; i < kSamplerCount; ++i)
            if (record.dirtySamplers() & (1u << i)) applySampler(record, i);
        record.clearDirtySamplers();
    }
    record.clearDirty(kDirtyDepth | kDirtyBlend | kDirtyRaster | kDirtyColorMask | kDirtyStencil | kDirtySamplers);
}

void GlState::applySampler(const StateRecord& record, DWORD index) {
    const GLuint s = samplers_[index];
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(wrapMode(record.sampler(index, D3DSAMP_ADDRESSU))));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(wrapMode(record.sampler(index, D3DSAMP_ADDRESSV))));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_R, GLint(wrapMode(record.sampler(index, D3DSAMP_ADDRESSW))));
    const DWORD border = record.sampler(index, D3DSAMP_BORDERCOLOR);
    const float borderColor[4] = {((border >> 16) & 0xff) / 255.0f, ((border >> 8) & 0xff) / 255.0f,
                                  (border & 0xff) / 255.0f, ((border >> 24) & 0xff) / 255.0f};
    glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, borderColor);
    const DWORD mag = record.sampler(index, D3DSAMP_MAGFILTER);
    const DWORD min = record.sampler(index, D3DSAMP_MINFILTER);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, linear(mag) ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GLint(minFilter(min, record.sampler(index, D3DSAMP_MIPFILTER))));
    if (maxAnisotropy_ > 1.0f) {
        const bool anisotropic = mag == D3DTEXF_ANISOTROPIC || min == D3DTEXF_ANISOTROPIC;
        const float wanted = anisotropic ? float(std::max<DWORD>(1, record.sampler(index, D3DSAMP_MAXANISOTROPY))) : 1.0f;
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(wanted, maxAnisotropy_));
    }
}

}  // namespace d3d9gl
