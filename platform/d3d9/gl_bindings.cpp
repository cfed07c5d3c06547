/*
 * Keeps a shadow copy of what GL has bound. Each bind compares against the recorded slot and calls
 * GL only on a change, counting the bind as either issued or skipped. The forget calls put
 * kUnknown into the slots that held a name about to be deleted, so the next bind of those slots
 * always reaches GL. Slot counts come from context limits at construction.
 */
#include "gl_bindings.h"

#include <algorithm>

namespace d3d9gl {
namespace {

// A name no GL object has: the next bind of the slot always reaches GL.
constexpr GLuint kUnknown = ~GLuint(0);

// If the query fails or returns a negative value, the count is 0 and every bind of that kind is
// then ignored.
GLuint queried(GLenum limit) {
    GLint value = 0;
    glGetIntegerv(limit, &value);
    return GLuint(std::max(value, 0));
}

}  // namespace

// All slots start at 0, so a first bind of 0 is skipped as already in place.
GlBindings::GlBindings(GLuint vertexArray)
    : vertexArray_(vertexArray),
      textures_(queried(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 0),
      samplers_(textures_.size(), 0),
      vertexBuffers_(queried(GL_MAX_VERTEX_ATTRIB_BINDINGS)) {}

template <typename T>
bool GlBindings::changes(T& slot, const T& value) {
    if (slot == value) {
        ++counts_.skipped;
        return false;
    }
    // The slot takes the new value before the GL call is made by the caller.
    slot = value;
    ++counts_.issued;
    return true;
}

void GlBindings::useProgram(GLuint program) {
    if (changes(program_, program)) glUseProgram(program);
}

void GlBindings::bindTexture(GLuint unit, GLuint texture) {
    // A unit past the limit is dropped without a GL call and without being counted.
    if (unit < textures_.size() && changes(textures_[unit], texture)) glBindTextureUnit(unit, texture);
}

void GlBindings::bindSampler(GLuint unit, GLuint sampler) {
    if (unit < samplers_.size() && changes(samplers_[unit], sampler)) glBindSampler(unit, sampler);
}

void GlBindings::bindVertexBuffer(GLuint index, GLuint buffer, GLintptr offset, GLsizei stride) {
    if (index >= vertexBuffers_.size()) return;
    VertexBuffer& slot = vertexBuffers_[index];
    // All three values must match for the bind to be skipped; a change of the offset alone binds
    // again.
    const bool same = slot.buffer == buffer && slot.offset == offset && slot.stride == stride;
    if (same) {
        ++counts_.skipped;
        return;
    }
    slot = {buffer, offset, stride};
    ++counts_.issued;
    // This is a direct-state call on the device's vertex array, so it works whichever vertex array
    // is bound.
    glVertexArrayVertexBuffer(vertexArray_, index, buffer, offset, stride);
}

void GlBindings::bindElementBuffer(GLuint buffer) {
    if (changes(elementBuffer_, buffer)) glVertexArrayElementBuffer(vertexArray_, buffer);
}

void GlBindings::forgetProgram(GLuint program) {
    // Name 0 is never forgotten, since it is not a deleted object.
    if (program != 0 && program_ == program) program_ = kUnknown;
}

void GlBindings::forgetTexture(GLuint texture) {
    if (texture == 0) return;
    // Every unit holding the name is reset, not just the first one found.
    std::replace(textures_.begin(), textures_.end(), texture, kUnknown);
}

void GlBindings::forgetSampler(GLuint sampler) {
    if (sampler == 0) return;
    std::replace(samplers_.begin(), samplers_.end(), sampler, kUnknown);
}

// The name is cleared from both the vertex-buffer slots and the element-buffer slot.
void GlBindings::forgetBuffer(GLuint buffer) {
    if (buffer == 0) return;
    for (VertexBuffer& slot : vertexBuffers_)
        if (slot.buffer == buffer) slot.buffer = kUnknown;
    if (elementBuffer_ == buffer) elementBuffer_ = kUnknown;
}

}  // namespace d3d9gl
