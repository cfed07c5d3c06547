// Fills the lower mip levels of a derived texture from its level 0, drawing into each level in
// turn: each texel the level above it filtered bilinearly at the texel's centre, which for an even
// size is the mean of the 2 x 2 texels it covers. The GL state the draws touch is put back afterwards.
#pragma once

#include <d3d9/gl_bindings.h>

#include <epoxy/gl.h>

namespace d3dx {

class LevelHalving {
public:
    LevelHalving() = default;
    LevelHalving(const LevelHalving&) = delete;
    LevelHalving& operator=(const LevelHalving&) = delete;
    // Deletes the program and its objects; the device's GL context must be current.
    void release(d3d9gl::GlBindings& gl);

    // Writes levels 1 to `lastLevel` of the RGBA16F `texture`, reading it at texture unit `unit`.
    // False when the program does not build.
    bool fill(GLuint texture, int lastLevel, GLuint unit, d3d9gl::GlBindings& gl);

private:
    bool ready();  // builds the program and its objects once

    GLuint program_ = 0, framebuffer_ = 0, vertexArray_ = 0, sampler_ = 0;
    bool failed_ = false;
};

}  // namespace d3dx
