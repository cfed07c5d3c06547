// What the device's GL context has bound: the program, the texture and sampler of each
// texture unit, the vertex buffers and the element buffer of the device's vertex array.
// The device and the effect layer bind through here; a bind GL already has is skipped.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace d3d9gl {

class GlBindings {
public:
    // The vertex array must be bound; the context current.
    explicit GlBindings(GLuint vertexArray);
    GlBindings(const GlBindings&) = delete;
    GlBindings& operator=(const GlBindings&) = delete;

    void useProgram(GLuint program);
    // Units beyond the context's combined texture units are ignored.
    void bindTexture(GLuint unit, GLuint texture);
    void bindSampler(GLuint unit, GLuint sampler);
    void bindVertexBuffer(GLuint index, GLuint buffer, GLintptr offset, GLsizei stride);
    void bindElementBuffer(GLuint buffer);

    // Called before the name is deleted: GL unbinds a deleted object, and a new object may
    // get the same name, so the next bind must reach GL.
    void forgetProgram(GLuint program);
    void forgetTexture(GLuint texture);
    void forgetSampler(GLuint sampler);
    void forgetBuffer(GLuint buffer);

    // Binds that reached GL and binds that were skipped, since creation.
    struct Counts {
        uint64_t issued = 0;
        uint64_t skipped = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    struct VertexBuffer {
        GLuint buffer = 0;
        GLintptr offset = 0;
        GLsizei stride = 0;
    };
    // True (and counted as issued) when `slot` differs from `value`, which it then takes.
    template <typename T>
    bool changes(T& slot, const T& value);

    GLuint vertexArray_;
    GLuint program_ = 0;
    std::vector<GLuint> textures_;
    std::vector<GLuint> samplers_;
    std::vector<VertexBuffer> vertexBuffers_;
    GLuint elementBuffer_ = 0;
    Counts counts_;
};

}  // namespace d3d9gl
