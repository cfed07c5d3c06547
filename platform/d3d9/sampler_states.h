// The Direct3D sampler states of one sampler, written to a GL sampler object. The device's
// samplers and the effects' samplers are configured by the same function.
#pragma once

#include <d3d9.h>
#include <epoxy/gl.h>

namespace d3d9gl {

// Direct3D's defaults.
struct SamplerStates {
    DWORD addressU = D3DTADDRESS_WRAP;
    DWORD addressV = D3DTADDRESS_WRAP;
    DWORD addressW = D3DTADDRESS_WRAP;
    D3DCOLOR borderColor = 0;
    DWORD magFilter = D3DTEXF_POINT;
    DWORD minFilter = D3DTEXF_POINT;
    DWORD mipFilter = D3DTEXF_NONE;
    DWORD maxAnisotropy = 1;
};

// The context's anisotropy limit; 1 without the anisotropic-filtering extension.
float supportedAnisotropy();

// Sets every parameter of `sampler`; anisotropy only where supported > 1.
void applySamplerStates(GLuint sampler, const SamplerStates& states, float supported);

}  // namespace d3d9gl
