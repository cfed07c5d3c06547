/*
 * Implements the per-pass GL hook. The constructor makes one GL sampler object per effect sampler
 * and applies its address and filter settings. commit records the program, uploads the values and
 * swaps in references to the committed textures. prepareDraw, run by the device at each draw,
 * brings the derived textures up to date, then binds the program and each slot's texture and
 * sampler. The destructor drops the texture references, makes the device's context current,
 * releases the derived textures and deletes the samplers after the binding record forgets them.
 */
#include "effect_binding.h"

#include <d3d9/gl_bindings.h>
#include <d3d9/sampler_states.h>

#include <epoxy/gl.h>

namespace d3dx {

namespace {

d3d9gl::SamplerStates statesOf(const fx::SamplerSettings& settings) {
    d3d9gl::SamplerStates states;
    states.addressU = settings.addressU;
    states.addressV = settings.addressV;
    states.minFilter = settings.minFilter;
    states.magFilter = settings.magFilter;
    states.mipFilter = settings.mipFilter;
    return states;
}

}  // namespace

EffectBinding::EffectBinding(IDirect3DDevice9* device, const std::vector<fx::SamplerSettings>& samplers)
    : device_(device), samplers_(samplers.size(), 0), textures_(samplers.size(), nullptr) {
    device_->AddRef();
    // With no samplers no GL objects are made, and the destructor skips all its GL work by the
    // same test, so no current context is needed then.
    if (samplers_.empty()) return;
    glCreateSamplers(GLsizei(samplers_.size()), samplers_.data());
    // The supported anisotropy is queried once and applied to every sampler.
    const float anisotropy = d3d9gl::supportedAnisotropy();
    for (size_t i = 0; i < samplers.size(); ++i)
        d3d9gl::applySamplerStates(samplers_[i], statesOf(samplers[i]), anisotropy);
}

EffectBinding::~EffectBinding() {
    releaseTextures();
    if (!samplers_.empty()) {
        // GL deletion acts on the current context, so the device's context is made current first;
        // each sampler is forgotten by the binding record before deletion so the record holds no
        // deleted name.
        d3d9gl::makeCurrent(device_);
        derived_.release(d3d9gl::glBindings(device_));
        for (unsigned sampler : samplers_) d3d9gl::glBindings(device_).forgetSampler(sampler);
        glDeleteSamplers(GLsizei(samplers_.size()), samplers_.data());
    }
    // The device reference taken in the constructor is dropped last, after the GL objects living
    // in its context are gone.
    device_->Release();
}

void EffectBinding::releaseTextures() {
    for (IDirect3DBaseTexture9*& texture : textures_) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
}

void EffectBinding::commit(ProgramUniforms& program, const ParameterValues& values) {
    program_ = &program;
    const size_t sent = program.upload(values.block());
    derived_.commit(program, values.block());
    uniformCounts_.sent += sent;
    // uniformCount() minus the sent count is the number skipped; e.g. 12 uniforms with 3 sent adds
    // 3 to sent and 9 to unchanged.
    uniformCounts_.unchanged += program.uniformCount() - sent;
    for (size_t slot = 0; slot < textures_.size(); ++slot) {
        IDirect3DBaseTexture9* texture = values.texture(slot);
        // AddRef before Release so committing the texture a slot already holds never lets its
        // count touch zero in between.
        if (texture != nullptr) texture->AddRef();
        if (textures_[slot] != nullptr) textures_[slot]->Release();
        textures_[slot] = texture;
    }
}

void EffectBinding::prepareDraw(d3d9gl::GlBindings& gl) {
    // Before the first commit there is no program, and the draw keeps the device's own bindings.
    if (program_ == nullptr) return;
    // Derived textures are brought up to date first, before their GL names are bound below.
    derived_.prepare(*program_, textures_, samplers_, gl);
    gl.useProgram(program_->program());
    for (size_t slot = 0; slot < textures_.size(); ++slot) {
        const GLuint unit = GLuint(textureUnitOf(slot));
        const bool derived = derived_.isDerived(slot);
        gl.bindTexture(unit, derived ? derived_.glName(slot) : d3d9gl::glTextureName(textures_[slot]));
        gl.bindSampler(unit, samplers_[slot]);
    }
}

}  // namespace d3dx
