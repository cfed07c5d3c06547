// What the effect layer needs of the device's OpenGL side: attribute locations,
// GL names of device textures, and a hook that replaces fixed-function drawing.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <memory>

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

// What an effect needs to know to make a texture from a device texture: the size of its
// level 0 and a version that changes with every write of it (no two textures share one).
struct TextureContent {
    unsigned width = 0;
    unsigned height = 0;
    uint64_t version = 0;
};
TextureContent textureContent(IDirect3DBaseTexture9* texture);

class GlBindings;

// A shader program that replaces the fixed-function emulation for draws.
// The device calls prepareDraw() at every draw after it has applied its own render
// states, textures and vertex input; the binding then binds its program, textures and
// samplers through `gl` (its textures at units >= kFirstEffectTextureUnit). While a
// binding is set, stage states and fixed-function transforms are ignored.
class ShaderBinding {
public:
    ShaderBinding() : self_(std::make_shared<ShaderBinding*>(this)) {}
    // Every ShaderBindingRef to this binding reads null from here on.
    virtual ~ShaderBinding() { *self_ = nullptr; }
    ShaderBinding(const ShaderBinding&) = delete;
    ShaderBinding& operator=(const ShaderBinding&) = delete;

    virtual void prepareDraw(GlBindings& gl) = 0;

private:
    friend class ShaderBindingRef;
    std::shared_ptr<ShaderBinding*> self_;
};

// A reference that does not keep its binding alive and reads null once it is destroyed.
class ShaderBindingRef {
public:
    ShaderBindingRef() = default;
    explicit ShaderBindingRef(ShaderBinding* binding) : self_(binding != nullptr ? binding->self_ : nullptr) {}
    ShaderBinding* get() const { return self_ != nullptr ? *self_ : nullptr; }

private:
    std::shared_ptr<ShaderBinding*> self_;
};

// Null: fixed function again. The device does not own the binding; a binding destroyed
// while set leaves the device drawing with the fixed function.
void setShaderBinding(IDirect3DDevice9* device, ShaderBinding* binding);
ShaderBinding* currentShaderBinding(IDirect3DDevice9* device);

// Makes the device's GL context current on the calling thread.
void makeCurrent(IDirect3DDevice9* device);

// The device's record of what GL has bound; every GL bind of the effect layer goes through it.
GlBindings& glBindings(IDirect3DDevice9* device);

// The device's states and sampler objects for its sampler stages 0..15.
constexpr int kDeviceTextureUnits = 16;
// Effect textures: units from here on, so that they never displace a device binding.
constexpr int kFirstEffectTextureUnit = kDeviceTextureUnits;

}  // namespace d3d9gl
