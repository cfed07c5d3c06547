// What the effect layer needs of the device's OpenGL side: attribute locations,
// GL names of device textures, and a hook that replaces fixed-function drawing.
#pragma once

#include <d3d9.h>

namespace d3d9gl {

// One fixed attribute location per declaration usage and index (the same for FVF codes
// and vertex declarations); -1 when the pair has no location. Shaders name the inputs
// POSITION0, NORMAL0, COLOR0, TEXCOORD0..TEXCOORD7, TANGENT0, BINORMAL0, BLENDWEIGHT0,
// BLENDINDICES0 and BLENDINDICES1.
constexpr int attributeLocation(BYTE usage, BYTE usageIndex) {
    switch (usage) {
        case D3DDECLUSAGE_POSITION: return usageIndex == 0 ? 0 : -1;
        case D3DDECLUSAGE_NORMAL: return usageIndex == 0 ? 1 : -1;
        case D3DDECLUSAGE_COLOR: return usageIndex == 0 ? 2 : -1;
        case D3DDECLUSAGE_TEXCOORD: return usageIndex < 8 ? 3 + usageIndex : -1;
        case D3DDECLUSAGE_TANGENT: return usageIndex == 0 ? 11 : -1;
        case D3DDECLUSAGE_BINORMAL: return usageIndex == 0 ? 12 : -1;
        case D3DDECLUSAGE_BLENDWEIGHT: return usageIndex == 0 ? 13 : -1;
        case D3DDECLUSAGE_BLENDINDICES: return usageIndex < 2 ? 14 + usageIndex : -1;
        default: return -1;
    }
}
constexpr int kAttributeCount = 16;

// GL texture name of a device texture, 0 for null.
unsigned glTextureName(IDirect3DBaseTexture9* texture);
// GL target of a device texture (GL_TEXTURE_2D), 0 for null.
unsigned glTextureTarget(IDirect3DBaseTexture9* texture);

// A shader program that replaces the fixed-function emulation for draws.
// The device calls prepareDraw() at every draw after it has applied its own render
// states and vertex input; the binding then binds its program, uploads changed uniforms
// and binds its textures at units >= kFirstEffectTextureUnit. While a binding is set,
// stage states and fixed-function transforms are ignored.
class ShaderBinding {
public:
    virtual ~ShaderBinding() = default;
    virtual void prepareDraw() = 0;
};

// Null: fixed function again. The device does not own the binding.
void setShaderBinding(IDirect3DDevice9* device, ShaderBinding* binding);
ShaderBinding* currentShaderBinding(IDirect3DDevice9* device);

// Makes the device's GL context current on the calling thread.
void makeCurrent(IDirect3DDevice9* device);

// Texture units 0..7 belong to the device's stages.
constexpr int kFirstEffectTextureUnit = 8;

}  // namespace d3d9gl
