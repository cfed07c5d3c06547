// The device's hook for an effect pass: at every draw it binds the pass's program, the
// textures committed with its values and the effect's samplers (units from 8 up).
#pragma once

#include "../../d3d9/gl_bridge.h"
#include "../fx/effect_model.h"
#include "parameter_values.h"
#include "program_uniforms.h"

#include <vector>

namespace d3dx {

class EffectBinding final : public d3d9gl::ShaderBinding {
public:
    explicit EffectBinding(const std::vector<fx::SamplerSettings>& samplers);
    ~EffectBinding() override;

    // Uploads the current values to the program and takes the current textures.
    void commit(const ProgramUniforms& program, const ParameterValues& values);
    void prepareDraw() override;

private:
    void releaseTextures();

    unsigned program_ = 0;
    std::vector<unsigned> samplers_;
    std::vector<IDirect3DBaseTexture9*> textures_;  // referenced while committed
};

}  // namespace d3dx
