// The textures an effect makes from others (a texture parameter with Source and Reduce): each a
// GL texture of 16-bit floats with a full mip chain, whose level 0 (half the source's size, rounded
// up) the parameter's compute program writes and whose lower levels are halved down from it. One is
// made again at a draw that samples it when its source is another texture or was written since.
#pragma once

#include "level_halving.h"
#include "program_uniforms.h"

#include <d3d9.h>
#include <d3d9/gl_bindings.h>

#include <cstdint>
#include <vector>

namespace d3dx {

class DerivedTextures {
public:
    struct Spec {
        size_t slot;         // the derived texture parameter
        size_t sourceSlot;   // the texture parameter it is made from
        ProgramUniforms* reduce;  // its compute program, owned by the effect
    };

    DerivedTextures() = default;
    DerivedTextures(const DerivedTextures&) = delete;
    DerivedTextures& operator=(const DerivedTextures&) = delete;
    // Deletes the GL textures; the device's GL context must be current.
    void release(d3d9gl::GlBindings& gl);

    void setSpecs(const std::vector<Spec>& specs);
    bool isDerived(size_t slot) const;

    // Sends the parameter values to the compute programs of the textures `reader` samples.
    void commit(const ProgramUniforms& reader, const uint8_t* values);
    // Brings the textures `reader` samples up to date from their sources (`textures` by slot,
    // bound with `samplers`), then returns the GL name to bind at each derived slot (0: none).
    void prepare(const ProgramUniforms& reader, const std::vector<IDirect3DBaseTexture9*>& textures,
                 const std::vector<unsigned>& samplers, d3d9gl::GlBindings& gl);
    unsigned glName(size_t slot) const;

private:
    struct Made {
        Spec spec;
        unsigned texture = 0;
        unsigned width = 0, height = 0;
        uint64_t sourceVersion = 0;  // 0: not made yet
    };
    void make(Made& made, IDirect3DBaseTexture9* source, const std::vector<unsigned>& samplers,
              d3d9gl::GlBindings& gl);

    std::vector<Made> made_;
    LevelHalving halving_;
};

}  // namespace d3dx
