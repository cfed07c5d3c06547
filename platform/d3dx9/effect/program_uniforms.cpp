/*
 * Holds one linked GL program's uniform locations and sends it parameter values from a byte block.
 * The constructor looks up each leaf parameter of the layout. It records the location, kind,
 * offset and size of each one the program has. It then points each texture parameter's sampler at
 * its own unit. upload compares each uniform's bytes in the block against sent_, a copy of what
 * was last sent. It sends only those that differ, except on the first call, which sends all. send
 * moves the raw bytes into an int or float buffer and calls the glProgramUniform variant for the
 * kind.
 */
#include "program_uniforms.h"

#include <d3d9/gl_bridge.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace d3dx {

int textureUnitOf(size_t slot) { return d3d9gl::kFirstEffectTextureUnit + int(slot); }

ProgramUniforms::ProgramUniforms(unsigned program, const fx::ParameterLayout& layout) : program_(program) {
    for (int index : layout.leaves()) {
        const fx::ParameterNode& node = layout.nodes()[index];
        const GLint location = glGetUniformLocation(program, node.name.c_str());
        if (location >= 0) {
            uniforms_.push_back({location, node.type.kind, node.offset, node.size});
            // sent_ grows to cover the farthest byte any recorded uniform reads, so the memcmp and
            // memcpy in upload stay inside it. For example, offset 64 and size 16 need at least 80
            // bytes.
            sent_.resize(std::max<size_t>(sent_.size(), node.offset + node.size));
        }
    }
    for (size_t slot = 0; slot < layout.textures().size(); ++slot) {
        const fx::ParameterNode& node = layout.nodes()[layout.textures()[slot]];
        const GLint location = glGetUniformLocation(program, node.name.c_str());
        // glProgramUniform1i sets the sampler's unit without making the program current. Slots the
        // program never reads are still recorded as false, so indices keep matching texture slots.
        if (location >= 0) glProgramUniform1i(program, location, textureUnitOf(slot));
        readsTexture_.push_back(location >= 0);
    }
}

size_t ProgramUniforms::upload(const uint8_t* block) {
    size_t sent = 0;
    for (const Uniform& u : uniforms_) {
        const uint8_t* value = block + u.offset;
        uint8_t* last = sent_.data() + u.offset;
        // sent_ starts zero-filled and says nothing about what the program holds, so the first
        // call sends every uniform whatever the bytes compare to.
        if (sentOnce_ && std::memcmp(last, value, u.size) == 0) continue;
        send(u, value);
        std::memcpy(last, value, u.size);
        ++sent;
    }
    sentOnce_ = true;
    return sent;
}

void ProgramUniforms::send(const Uniform& u, const uint8_t* value) const {
    float f[16];
    int32_t i;
    // Bool and Int copy u.size bytes into the 4-byte i, and every other kind copies into the
    // 64-byte f. The size must fit the chosen buffer; a Float4x4 is exactly 16 floats, or 64
    // bytes.
    std::memcpy(u.kind == fx::ValueKind::Bool || u.kind == fx::ValueKind::Int ? static_cast<void*>(&i) : f, value,
                u.size);
    switch (u.kind) {
        case fx::ValueKind::Bool:
        case fx::ValueKind::Int: glProgramUniform1i(program_, u.location, i); break;
        case fx::ValueKind::Float: glProgramUniform1fv(program_, u.location, 1, f); break;
        case fx::ValueKind::Float2: glProgramUniform2fv(program_, u.location, 1, f); break;
        case fx::ValueKind::Float3: glProgramUniform3fv(program_, u.location, 1, f); break;
        case fx::ValueKind::Float4: glProgramUniform4fv(program_, u.location, 1, f); break;
        case fx::ValueKind::Float3x3: glProgramUniformMatrix3fv(program_, u.location, 1, GL_FALSE, f); break;
        case fx::ValueKind::Float4x4: glProgramUniformMatrix4fv(program_, u.location, 1, GL_FALSE, f); break;
        // Texture and Struct kinds send nothing here.
        default: break;
    }
}

}  // namespace d3dx
