/*
 * Applies the dirty groups of a StateRecord to GL's depth, blend, raster, colour-mask, stencil and
 * sampler state. It also owns one GL sampler object per device sampler. apply() sets each dirty
 * group, then clears only those six bits, so any other dirty bits stay set.
 */
#include "gl_state.h"

#include "gl_enums.h"
#include "sampler_states.h"

namespace d3d9gl {
namespace {

void enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

}  // namespace

// The sampler objects and the anisotropy limit are made once here, which needs the device's
// context to be current.
GlState::GlState() : supportedAnisotropy_(supportedAnisotropy()) {
    glCreateSamplers(GLsizei(samplers_.size()), samplers_.data());
}

GlState::~GlState() { glDeleteSamplers(GLsizei(samplers_.size()), samplers_.data()); }

void GlState::apply(StateRecord& record) {
    const uint32_t dirty = record.dirty();
    if (dirty & kDirtyDepth) {
        // Any value other than FALSE turns depth testing on, USEW included.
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
        enable(GL_CULL_FACE, cullsFaces(cull));
        glFrontFace(frontFace(cull));
        // GL_BACK is always the face culled; the winding set by frontFace decides which triangles
        // count as back.
        glCullFace(GL_BACK);
        glPolygonMode(GL_FRONT_AND_BACK, polygonMode(record.render(D3DRS_FILLMODE)));
    }
    if (dirty & kDirtyColorMask) {
        const DWORD mask = record.render(D3DRS_COLORWRITEENABLE);
        // Bits 0 to 3 are red, green, blue and alpha, so 0x7 writes colour but not alpha.
        glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
    }
    // Only the enable bit is set here; stencil functions and operations are not touched.
    if (dirty & kDirtyStencil) enable(GL_STENCIL_TEST, record.render(D3DRS_STENCILENABLE) != FALSE);
    if (dirty & kDirtySamplers) {
        // Bit i of dirtySamplers() marks sampler i.
        for (DWORD i = 0; i < kSamplerCount; ++i)
            if (record.dirtySamplers() & (1u << i)) applySampler(record, i);
        // The per-sampler bits are cleared only after every marked sampler has been applied.
        record.clearDirtySamplers();
    }
    record.clearDirty(kDirtyDepth | kDirtyBlend | kDirtyRaster | kDirtyColorMask | kDirtyStencil | kDirtySamplers);
}

void GlState::applySampler(const StateRecord& record, DWORD index) {
    SamplerStates states;
    states.addressU = record.sampler(index, D3DSAMP_ADDRESSU);
    states.addressV = record.sampler(index, D3DSAMP_ADDRESSV);
    states.addressW = record.sampler(index, D3DSAMP_ADDRESSW);
    states.borderColor = record.sampler(index, D3DSAMP_BORDERCOLOR);
    states.magFilter = record.sampler(index, D3DSAMP_MAGFILTER);
    states.minFilter = record.sampler(index, D3DSAMP_MINFILTER);
    states.mipFilter = record.sampler(index, D3DSAMP_MIPFILTER);
    states.maxAnisotropy = record.sampler(index, D3DSAMP_MAXANISOTROPY);
    // The eight states go to the GL sampler object of the same index, capped by the anisotropy the
    // context supports.
    applySamplerStates(samplers_[index], states, supportedAnisotropy_);
}

}  // namespace d3d9gl
