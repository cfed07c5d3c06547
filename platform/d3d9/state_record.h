// The device's Direct3D state: render, sampler and stage states and transforms, with
// dirty flags that the Set calls raise and the prepare-draw step clears.
#pragma once

#include <d3d9.h>

#include <array>
#include <cstdint>

namespace d3d9gl {

constexpr DWORD kRenderStateCount = 256;
constexpr DWORD kSamplerCount = 16;
constexpr DWORD kSamplerStateCount = 14;
constexpr DWORD kStageCount = 8;
constexpr DWORD kStageStateCount = 33;

// Groups of GL state that one prepare-draw step brings up to date.
enum DirtyFlag : uint32_t {
    kDirtyDepth = 1u << 0,
    kDirtyBlend = 1u << 1,
    kDirtyRaster = 1u << 2,  // cull and fill mode
    kDirtyColorMask = 1u << 3,
    kDirtyStencil = 1u << 4,
    kDirtyFixedFunction = 1u << 5,  // stage states, texture factor, alpha test
    kDirtyTransforms = 1u << 6,
    kDirtyViewport = 1u << 7,
    kDirtyTargets = 1u << 8,
    kDirtyVertexInput = 1u << 9,
    kDirtyTextures = 1u << 10,
    kDirtySamplers = 1u << 11,
    kDirtyAll = 0xFFFFFFFFu,
};

class StateRecord {
public:
    StateRecord();  // Direct3D's defaults
    // Default ZENABLE follows whether the device has an automatic depth-stencil surface.
    void setDefaultDepthEnable(bool enabled) { render_[D3DRS_ZENABLE] = enabled ? D3DZB_TRUE : D3DZB_FALSE; }

    // Set* return false for an index out of range; unchanged values raise nothing.
    bool setRender(D3DRENDERSTATETYPE state, DWORD value);
    bool setSampler(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    bool setStage(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    bool setTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix);

    bool getRender(D3DRENDERSTATETYPE state, DWORD* value) const;
    bool getSampler(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const;
    bool getStage(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const;
    bool getTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const;

    DWORD render(D3DRENDERSTATETYPE state) const { return render_[state]; }
    DWORD sampler(DWORD sampler, D3DSAMPLERSTATETYPE type) const { return sampler_[sampler][type]; }
    DWORD stage(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const { return stage_[stage][type]; }
    const D3DMATRIX& world() const { return world_; }
    const D3DMATRIX& view() const { return view_; }
    const D3DMATRIX& projection() const { return projection_; }

    uint32_t dirty() const { return dirty_; }
    void markDirty(uint32_t flags) { dirty_ |= flags; }
    void clearDirty(uint32_t flags) { dirty_ &= ~flags; }
    uint16_t dirtySamplers() const { return dirtySamplers_; }
    void clearDirtySamplers() { dirtySamplers_ = 0; }

private:
    std::array<DWORD, kRenderStateCount> render_{};
    std::array<std::array<DWORD, kSamplerStateCount>, kSamplerCount> sampler_{};
    std::array<std::array<DWORD, kStageStateCount>, kStageCount> stage_{};
    D3DMATRIX world_{};
    D3DMATRIX view_{};
    D3DMATRIX projection_{};
    uint32_t dirty_ = kDirtyAll;
    uint16_t dirtySamplers_ = 0xFFFF;
};

D3DMATRIX identityMatrix();

}  // namespace d3d9gl
