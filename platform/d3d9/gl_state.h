// Applies the render and sampler states of the record to OpenGL.
#pragma once

#include "state_record.h"

#include <epoxy/gl.h>

#include <array>

namespace d3d9gl {

class GlState {
public:
    GlState();  // creates the sampler objects; needs the context current
    ~GlState();
    GlState(const GlState&) = delete;
    GlState& operator=(const GlState&) = delete;

    // Brings the GL state of the record's dirty groups up to date and clears them.
    void apply(StateRecord& record);
    GLuint sampler(DWORD index) const { return samplers_[index]; }

private:
    void applySampler(const StateRecord& record, DWORD index);

    std::array<GLuint, kSamplerCount> samplers_{};
    float supportedAnisotropy_ = 1.0f;
};

}  // namespace d3d9gl
