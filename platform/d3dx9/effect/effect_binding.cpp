#include "effect_binding.h"

#include <epoxy/gl.h>

namespace d3dx {

namespace {

GLint wrapMode(DWORD address) {
    switch (address) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

GLint minifyMode(DWORD minFilter, DWORD mipFilter) {
    const bool linear = minFilter == D3DTEXF_LINEAR || minFilter == D3DTEXF_ANISOTROPIC;
    switch (mipFilter) {
        case D3DTEXF_NONE: return linear ? GL_LINEAR : GL_NEAREST;
        case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        default: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

GLuint makeSampler(const fx::SamplerSettings& settings) {
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapMode(settings.addressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapMode(settings.addressV));
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minifyMode(settings.minFilter, settings.mipFilter));
    const bool linear = settings.magFilter == D3DTEXF_LINEAR || settings.magFilter == D3DTEXF_ANISOTROPIC;
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    return sampler;
}

}  // namespace

EffectBinding::EffectBinding(const std::vector<fx::SamplerSettings>& samplers)
    : textures_(samplers.size(), nullptr) {
    for (const fx::SamplerSettings& settings : samplers) samplers_.push_back(makeSampler(settings));
}

EffectBinding::~EffectBinding() {
    releaseTextures();
    if (!samplers_.empty()) glDeleteSamplers(GLsizei(samplers_.size()), samplers_.data());
}

void EffectBinding::releaseTextures() {
    for (IDirect3DBaseTexture9*& texture : textures_) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
}

void EffectBinding::commit(const ProgramUniforms& program, const ParameterValues& values) {
    program_ = program.program();
    program.upload(values.block());
    releaseTextures();
    for (size_t slot = 0; slot < textures_.size(); ++slot) {
        textures_[slot] = values.texture(slot);
        if (textures_[slot] != nullptr) textures_[slot]->AddRef();
    }
}

void EffectBinding::prepareDraw() {
    glUseProgram(program_);
    for (size_t slot = 0; slot < textures_.size(); ++slot) {
        const GLuint unit = GLuint(textureUnitOf(slot));
        glBindTextureUnit(unit, d3d9gl::glTextureName(textures_[slot]));
        glBindSampler(unit, samplers_[slot]);
    }
}

}  // namespace d3dx
