// The device's hook for an effect pass: at every draw it binds, through the device's
// record of GL bindings, the pass's program, the textures committed with its values and
// the effect's samplers (units from kFirstEffectTextureUnit up).
#pragma once

#include "../fx/effect_model.h"
#include "derived_textures.h"
#include "parameter_values.h"
#include "program_uniforms.h"

#include <d3d9/gl_bridge.h>

#include <cstdint>
#include <vector>

namespace d3dx {

class EffectBinding final : public d3d9gl::ShaderBinding {
public:
    // The device's GL context must be current.
    EffectBinding(IDirect3DDevice9* device, const std::vector<fx::SamplerSettings>& samplers);
    ~EffectBinding() override;

    // The texture parameters the effect makes itself (Source and Reduce).
    void setDerived(const std::vector<DerivedTextures::Spec>& specs) { derived_.setSpecs(specs); }
    // Uploads the changed values to the program and takes the current textures.
    void commit(ProgramUniforms& program, const ParameterValues& values);
    void prepareDraw(d3d9gl::GlBindings& gl) override;

    // Uniforms sent to GL and uniforms left out as unchanged, over every commit since creation.
    struct UniformCounts {
        uint64_t sent = 0;
        uint64_t unchanged = 0;
    };
    const UniformCounts& uniformCounts() const { return uniformCounts_; }

private:
    void releaseTextures();

    IDirect3DDevice9* device_;  // referenced: the samplers are deleted in its context
    const ProgramUniforms* program_ = nullptr;
    std::vector<unsigned> samplers_;
    std::vector<IDirect3DBaseTexture9*> textures_;  // referenced while committed
    DerivedTextures derived_;
    UniformCounts uniformCounts_;
};

}  // namespace d3dx
