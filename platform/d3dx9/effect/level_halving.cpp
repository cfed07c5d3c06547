/*
 * Builds, on first use, a GL program that draws one screen-covering triangle into a mip level
 * while sampling the level above it. fill walks levels 1 to lastLevel in order, so each draw reads
 * the level the previous one wrote. SavedState snapshots the framebuffer, vertex array, viewport,
 * colour mask, polygon mode and six enable switches when made and restores them when destroyed,
 * leaving the caller's GL state as found apart from the bindings routed through GlBindings.
 * release deletes the objects after the binding record forgets the program and sampler.
 */
#include "level_halving.h"

#include <gl/gl_program.h>

#include <string>

namespace d3dx {

namespace {

// These must match the layout(location) qualifiers in kFragmentSource and change with them.
constexpr GLint kFinerLevelLocation = 0;
constexpr GLint kFinerLocation = 1;

// gl_VertexID 0, 1, 2 give (-1,-1), (3,-1), (-1,3): one triangle covering the whole viewport, so
// no vertex buffer is needed, only an empty vertex array.
const char* const kVertexSource = R"(#version 450 core
void main() { gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0, 0.0, 1.0); }
)";

// textureSize at finerLevel + 1 is the size of the level being drawn, so gl_FragCoord.xy / size is
// each texel centre; e.g. drawing a 4 × 4 level, fragment (1.5, 0.5) samples (0.375, 0.125) of the
// 8 × 8 level above, the shared corner of its 2 × 2 texels.
const char* const kFragmentSource = R"(#version 450 core
layout(location = 0) uniform int finerLevel;
layout(location = 1) uniform sampler2D finer;
layout(location = 0) out vec4 coarser;
void main() {
    vec2 size = vec2(textureSize(finer, finerLevel + 1));
    coarser = textureLod(finer, gl_FragCoord.xy / size, float(finerLevel));
}
)";

// The GL state the draws change, put back afterwards.
class SavedState {
public:
    SavedState() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask_);
        glGetIntegerv(GL_POLYGON_MODE, polygonMode_);
        for (size_t i = 0; i < kSwitches; ++i) enabled_[i] = glIsEnabled(kSwitched[i]);
    }
    ~SavedState() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer_));
        glBindVertexArray(GLuint(vertexArray_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
        glPolygonMode(GL_FRONT_AND_BACK, GLenum(polygonMode_[0]));
        for (size_t i = 0; i < kSwitches; ++i) enabled_[i] ? glEnable(kSwitched[i]) : glDisable(kSwitched[i]);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    // Disables every saved switch, opens all colour channels and fills polygons so every texel of
    // the level is written as drawn; fill calls it only after a SavedState exists to undo it.
    static void switchOff() {
        for (GLenum cap : kSwitched) glDisable(cap);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

private:
    static constexpr size_t kSwitches = 6;
    static constexpr GLenum kSwitched[kSwitches] = {GL_BLEND,        GL_DEPTH_TEST,   GL_STENCIL_TEST,
                                                    GL_CULL_FACE,    GL_SCISSOR_TEST, GL_FRAMEBUFFER_SRGB};
    GLint framebuffer_ = 0, vertexArray_ = 0;
    GLint viewport_[4] = {};
    GLboolean colorMask_[4] = {};
    GLint polygonMode_[2] = {};
    GLboolean enabled_[kSwitches] = {};
};

}  // namespace

void LevelHalving::release(d3d9gl::GlBindings& gl) {
    // The program may never have been built; GL ignores deleting the zero name, so release can run
    // before any build or after a failed one.
    if (program_ != 0) {
        gl.forgetProgram(program_);
        glDeleteProgram(program_);
    }
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    gl.forgetSampler(sampler_);
    glDeleteSamplers(1, &sampler_);
    // Zeroing the names lets a later ready rebuild everything; failed_ is left as it was.
    program_ = framebuffer_ = vertexArray_ = sampler_ = 0;
}

bool LevelHalving::ready() {
    // A failed link sets failed_, so later calls return false at once instead of linking again.
    if (program_ == 0 && !failed_) {
        std::string log;
        program_ = gl::linkProgram(kVertexSource, kFragmentSource, &log);
        failed_ = program_ == 0;
        if (program_ != 0) {
            glCreateFramebuffers(1, &framebuffer_);
            glCreateVertexArrays(1, &vertexArray_);
            glCreateSamplers(1, &sampler_);
            // With an explicit lod, LINEAR_MIPMAP_NEAREST reads exactly the finer level, filtered
            // bilinearly; clamping keeps edge texels from blending with the opposite side.
            glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    return program_ != 0;
}

bool LevelHalving::fill(GLuint texture, int lastLevel, GLuint unit, d3d9gl::GlBindings& gl) {
    if (!ready()) return false;
    // saved is destroyed as fill returns, so the state comes back after the last draw and the
    // detach below.
    const SavedState saved;
    SavedState::switchOff();
    gl.useProgram(program_);
    gl.bindTexture(unit, texture);
    gl.bindSampler(unit, sampler_);
    // The sampler uniform names the unit the texture is bound to, so it is set once for all
    // levels.
    glProgramUniform1i(program_, kFinerLocation, GLint(unit));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBindVertexArray(vertexArray_);
    // Ascending order is required: level n is drawn from level n - 1, which the previous pass
    // wrote.
    for (int level = 1; level <= lastLevel; ++level) {
        GLint width = 0, height = 0;
        // Each level's own size sets the viewport, so it covers that level exactly, also for
        // non-square and odd sizes.
        glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_WIDTH, &width);
        glGetTextureLevelParameteriv(texture, level, GL_TEXTURE_HEIGHT, &height);
        glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, texture, level);
        glProgramUniform1i(program_, kFinerLevelLocation, level - 1);
        glViewport(0, 0, width, height);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // The barrier makes the texels just written visible to the next draw's reads of the same
        // texture.
        glTextureBarrier();
    }
    // Detaching keeps the framebuffer from holding on to the texture between calls.
    glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, 0, 0);
    return true;
}

}  // namespace d3dx
