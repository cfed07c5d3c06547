#include "program_uniforms.h"

#include "../../d3d9/gl_bridge.h"

#include <epoxy/gl.h>

#include <cstring>

namespace d3dx {

int textureUnitOf(size_t slot) { return d3d9gl::kFirstEffectTextureUnit + int(slot); }

ProgramUniforms::ProgramUniforms(unsigned program, const fx::ParameterLayout& layout) : program_(program) {
    for (int index : layout.leaves()) {
        const fx::ParameterNode& node = layout.nodes()[index];
        const GLint location = glGetUniformLocation(program, node.name.c_str());
        if (location >= 0) uniforms_.push_back({location, node.type.kind, node.offset});
    }
    for (size_t slot = 0; slot < layout.textures().size(); ++slot) {
        const fx::ParameterNode& node = layout.nodes()[layout.textures()[slot]];
        const GLint location = glGetUniformLocation(program, node.name.c_str());
        if (location >= 0) glProgramUniform1i(program, location, textureUnitOf(slot));
    }
}

void ProgramUniforms::upload(const uint8_t* block) const {
    for (const Uniform& u : uniforms_) {
        float f[16];
        int32_t i;
        const uint8_t* value = block + u.offset;
        switch (u.kind) {
            case fx::ValueKind::Bool:
            case fx::ValueKind::Int:
                std::memcpy(&i, value, 4);
                glProgramUniform1i(program_, u.location, i);
                break;
            case fx::ValueKind::Float:
                std::memcpy(f, value, 4);
                glProgramUniform1fv(program_, u.location, 1, f);
                break;
            case fx::ValueKind::Float2:
                std::memcpy(f, value, 8);
                glProgramUniform2fv(program_, u.location, 1, f);
                break;
            case fx::ValueKind::Float3:
                std::memcpy(f, value, 12);
                glProgramUniform3fv(program_, u.location, 1, f);
                break;
            case fx::ValueKind::Float4:
                std::memcpy(f, value, 16);
                glProgramUniform4fv(program_, u.location, 1, f);
                break;
            case fx::ValueKind::Float3x3:
                std::memcpy(f, value, 36);
                glProgramUniformMatrix3fv(program_, u.location, 1, GL_FALSE, f);
                break;
            case fx::ValueKind::Float4x4:
                std::memcpy(f, value, 64);
                glProgramUniformMatrix4fv(program_, u.location, 1, GL_FALSE, f);
                break;
            default: break;
        }
    }
}

}  // namespace d3dx
