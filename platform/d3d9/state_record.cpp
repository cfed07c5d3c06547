/*
 * Holds the Direct3D render, sampler and texture-stage state arrays and the three transforms,
 * seeded with Direct3D's defaults. A Set call that changes a value raises a dirty flag. dirtyGroup
 * maps each render state to the GL group that must be re-emitted; states outside its switch are
 * stored for Get calls but raise nothing. Sampler changes also set one bit per sampler, so only
 * the changed samplers need reapplying. Get calls copy out stored values after the same range
 * checks.
 */
#include "state_record.h"

#include <cstring>

namespace d3d9gl {
namespace {

// Returns 0 for render states with no GL group. OR-ing 0 into dirty_ in setRender then leaves the
// flags unchanged.
uint32_t dirtyGroup(D3DRENDERSTATETYPE state) {
    switch (state) {
        case D3DRS_ZENABLE:
        case D3DRS_ZWRITEENABLE:
        case D3DRS_ZFUNC: return kDirtyDepth;
        case D3DRS_ALPHABLENDENABLE:
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
        case D3DRS_BLENDOP: return kDirtyBlend;
        case D3DRS_CULLMODE:
        case D3DRS_FILLMODE: return kDirtyRaster;
        case D3DRS_COLORWRITEENABLE: return kDirtyColorMask;
        case D3DRS_STENCILENABLE: return kDirtyStencil;
        case D3DRS_TEXTUREFACTOR:
        case D3DRS_ALPHATESTENABLE:
        case D3DRS_ALPHAREF:
        case D3DRS_ALPHAFUNC: return kDirtyFixedFunction;
        default: return 0;  // kept, not emulated
    }
}

}  // namespace

D3DMATRIX identityMatrix() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

StateRecord::StateRecord() {
    render_[D3DRS_ZENABLE] = D3DZB_TRUE;
    render_[D3DRS_FILLMODE] = D3DFILL_SOLID;
    render_[D3DRS_SHADEMODE] = 2;  // Gouraud
    render_[D3DRS_ZWRITEENABLE] = TRUE;
    render_[D3DRS_ALPHATESTENABLE] = FALSE;
    render_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    render_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    render_[D3DRS_CULLMODE] = D3DCULL_CCW;
    render_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    render_[D3DRS_ALPHAREF] = 0;
    render_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    render_[D3DRS_ALPHABLENDENABLE] = FALSE;
    render_[D3DRS_STENCILENABLE] = FALSE;
    render_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    render_[D3DRS_LIGHTING] = TRUE;
    render_[D3DRS_COLORWRITEENABLE] = 0xF;
    render_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    render_[D3DRS_SCISSORTESTENABLE] = FALSE;
    render_[D3DRS_POINTSIZE] = 0x3F800000;  // 1.0f
    render_[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    render_[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    render_[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

    // Sampler states not listed here, such as the border color, stay 0 from the zero-initialized
    // arrays.
    for (auto& sampler : sampler_) {
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
    for (DWORD i = 0; i < kStageCount; ++i) {
        auto& stage = stage_[i];
        // Stage 0 modulates colour and selects texture alpha; later stages start disabled.
        stage[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        stage[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage reads the texture coordinate set with its own index.
        stage[D3DTSS_TEXCOORDINDEX] = i;
    }
    world_ = view_ = projection_ = identityMatrix();
}

bool StateRecord::setRender(D3DRENDERSTATETYPE state, DWORD value) {
    // The range check comes before indexing because render_ holds kRenderStateCount entries. An
    // equal value returns success without marking anything dirty, so redundant sets cost no GL
    // work.
    if (DWORD(state) >= kRenderStateCount) return false;
    if (render_[state] == value) return true;
    render_[state] = value;
    dirty_ |= dirtyGroup(state);
    return true;
}

bool StateRecord::setSampler(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= kSamplerCount || DWORD(type) >= kSamplerStateCount) return false;
    if (sampler_[sampler][type] == value) return true;
    sampler_[sampler][type] = value;
    dirty_ |= kDirtySamplers;
    // One bit per sampler in a 16-bit mask: sampler 3 sets 0x0008, and kSamplerCount of 16 keeps
    // the shift inside it.
    dirtySamplers_ |= uint16_t(1u << sampler);
    return true;
}

bool StateRecord::setStage(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kStageCount || DWORD(type) >= kStageStateCount) return false;
    if (stage_[stage][type] == value) return true;
    stage_[stage][type] = value;
    // Only stage 0 raises the fixed-function flag; changes to stages 1 to 7 are stored without
    // raising any flag.
    if (stage == 0) dirty_ |= kDirtyFixedFunction;
    return true;
}

bool StateRecord::setTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix) {
    // Only world, view and projection are stored; any other transform type makes the call return
    // false.
    D3DMATRIX* target = state == D3DTS_WORLD ? &world_
                        : state == D3DTS_VIEW ? &view_
                        : state == D3DTS_PROJECTION ? &projection_
                                                    : nullptr;
    if (target == nullptr) return false;
    // The comparison is bytewise, so matrices equal by value with different bits, such as 0.0 and
    // -0.0, count as a change.
    if (std::memcmp(target, &matrix, sizeof matrix) == 0) return true;
    *target = matrix;
    dirty_ |= kDirtyTransforms;
    return true;
}

bool StateRecord::getRender(D3DRENDERSTATETYPE state, DWORD* value) const {
    // A null output or an out-of-range index returns false and writes nothing.
    if (DWORD(state) >= kRenderStateCount || value == nullptr) return false;
    *value = render_[state];
    return true;
}

bool StateRecord::getSampler(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const {
    if (sampler >= kSamplerCount || DWORD(type) >= kSamplerStateCount || value == nullptr) return false;
    *value = sampler_[sampler][type];
    return true;
}

bool StateRecord::getStage(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const {
    if (stage >= kStageCount || DWORD(type) >= kStageStateCount || value == nullptr) return false;
    *value = stage_[stage][type];
    return true;
}

bool StateRecord::getTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const {
    // The output pointer is checked before the transform type, so a null pointer fails for any
    // type.
    if (matrix == nullptr) return false;
    const D3DMATRIX* source = state == D3DTS_WORLD ? &world_
                              : state == D3DTS_VIEW ? &view_
                              : state == D3DTS_PROJECTION ? &projection_
                                                          : nullptr;
    if (source == nullptr) return false;
    *matrix = *source;
    return true;
}

}  // namespace d3d9gl
