// Where one linked program keeps each parameter, and the upload of the values to it.
#pragma once

#include "../fx/parameter_layout.h"

#include <cstdint>
#include <vector>

namespace d3dx {

// Texture parameter k is sampled from texture unit kFirstEffectTextureUnit + k.
int textureUnitOf(size_t slot);

class ProgramUniforms {
public:
    // Looks up every leaf parameter (GL reflection only tells which ones the program reads)
    // and points each sampler at its texture unit.
    ProgramUniforms(unsigned program, const fx::ParameterLayout& layout);

    // Sends the values that differ from what the program last received and returns how many
    // went. Matrices go up exactly as stored (row by row), so GLSL's `M * v` is the row-vector
    // product v · M.
    size_t upload(const uint8_t* block);
    size_t uniformCount() const { return uniforms_.size(); }
    // Whether the program samples texture parameter `slot`.
    bool readsTexture(size_t slot) const { return slot < readsTexture_.size() && readsTexture_[slot]; }
    unsigned program() const { return program_; }

private:
    struct Uniform {
        int location;
        fx::ValueKind kind;
        uint32_t offset;
        uint32_t size;
    };
    void send(const Uniform& u, const uint8_t* value) const;

    unsigned program_;
    std::vector<Uniform> uniforms_;
    std::vector<bool> readsTexture_;  // by texture slot
    std::vector<uint8_t> sent_;  // the block as the program last received it
    bool sentOnce_ = false;
};

}  // namespace d3dx
