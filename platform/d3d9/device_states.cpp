// State calls: transforms, render, sampler and stage states, textures.
#include <services/call_text.h>
#include "device.h"
#include "texture.h"

namespace d3d9gl {

// A null matrix is rejected before the record is touched; the record decides which transform types
// are valid. Like the other state setters, this only stores values, and prepareDraw carries them
// into GL.
HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    LAYER_ENTRY("SetTransform", "%s, %s", layer::transformName(state).c_str(), layer::pointerText(matrix));
    if (matrix == nullptr || !record_.setTransform(state, *matrix)) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    LAYER_ENTRY("GetTransform", "%s, %s", layer::transformName(state).c_str(), layer::pointerText(matrix));
    // The output pointer goes straight to the record, which does any range or null checking.
    return record_.getTransform(state, matrix) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    LAYER_ENTRY("SetRenderState", "%s, %u", layer::renderStateName(state).c_str(), value);
    // Render states change only record_, so no context switch is needed here.
    return record_.setRender(state, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    LAYER_ENTRY("GetRenderState", "%s, %s", layer::renderStateName(state).c_str(), layer::pointerText(value));
    return record_.getRender(state, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    LAYER_ENTRY("SetSamplerState", "%u, %s, %u", sampler, layer::samplerStateName(type).c_str(), value);
    return record_.setSampler(sampler, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    LAYER_ENTRY("GetSamplerState", "%u, %s, %s", sampler, layer::samplerStateName(type).c_str(), layer::pointerText(value));
    return record_.getSampler(sampler, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    LAYER_ENTRY("SetTextureStageState", "%u, %s, %u", stage, layer::stageStateName(type).c_str(), value);
    return record_.setStage(stage, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    LAYER_ENTRY("GetTextureStageState", "%u, %s, %s", stage, layer::stageStateName(type).c_str(), layer::pointerText(value));
    return record_.getStage(stage, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Stages past kSamplerCount fail. Setting the texture already bound returns early, so neither a
// rebind nor a dirty flag happens.
HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    LAYER_ENTRY("SetTexture", "%u, %s", stage, layer::pointerText(texture));
    if (stage >= kSamplerCount) return D3DERR_INVALIDCALL;
    // Every base texture of this device is a Texture.
    Texture* value = static_cast<Texture*>(texture);
    if (textures_[stage] == value) return D3D_OK;
    makeCurrent();
    rebind(textures_[stage], value);
    record_.markDirty(kDirtyTextures);
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    LAYER_ENTRY("GetTexture", "%u, %s", stage, layer::pointerText(texture));
    if (stage >= kSamplerCount || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    // The caller receives its own reference when a texture is bound.
    if (*texture != nullptr) (*texture)->AddRef();
    return D3D_OK;
}

}  // namespace d3d9gl
