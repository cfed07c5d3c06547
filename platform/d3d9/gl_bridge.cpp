/*
 * Lets the effect layer reach device internals through the Direct3D interface pointers by casting
 * them to the device's own Device and Texture classes. Every pointer passed in must therefore have
 * come from this device.
 */
#include "gl_bridge.h"

#include "device.h"
#include "surface.h"
#include "texture.h"

namespace d3d9gl {

unsigned glTextureName(IDirect3DBaseTexture9* texture) {
    if (texture == nullptr) return 0;
    Texture* t = static_cast<Texture*>(texture);
    // The context is made current before the texture is prepared, so that preparation runs against
    // the device's context.
    t->device().makeCurrent();
    t->prepareForSampling();
    return t->glName();
}

TextureContent textureContent(IDirect3DBaseTexture9* texture) {
    const Texture* t = static_cast<Texture*>(texture);
    const Surface* level = t->level(0);
    // With no level 0, the result is zero size and version 0.
    if (level == nullptr) return {};
    return {level->image().width(), level->image().height(), t->contentVersion()};
}

void setShaderBinding(IDirect3DDevice9* device, ShaderBinding* binding) {
    static_cast<Device*>(device)->setShaderBinding(binding);
}

ShaderBinding* currentShaderBinding(IDirect3DDevice9* device) {
    return static_cast<Device*>(device)->shaderBinding();
}

void makeCurrent(IDirect3DDevice9* device) { static_cast<Device*>(device)->makeCurrent(); }

GlBindings& glBindings(IDirect3DDevice9* device) { return static_cast<Device*>(device)->glBindings(); }

}  // namespace d3d9gl
