// Vertex input: declarations and FVF codes as GL attribute formats at fixed locations.
#pragma once

#include <d3d9.h>
#include <epoxy/gl.h>

#include <vector>

namespace d3d9gl {

struct VertexAttribute {
    GLuint location;
    GLuint stream;
    GLint size;  // GL_BGRA for D3DCOLOR
    GLenum type;
    GLboolean normalized;
    GLuint offset;
};

struct VertexLayout {
    std::vector<VertexAttribute> attributes;
    unsigned streamMask = 0;  // streams the attributes read
};

// False when an element has a type, usage or stream the device cannot feed.
bool layoutFromElements(const D3DVERTEXELEMENT9* elements, VertexLayout* layout, std::vector<D3DVERTEXELEMENT9>* copy);
// Declaration elements of an FVF code (with the end marker); false for codes the device does not decode.
bool elementsFromFvf(DWORD fvf, std::vector<D3DVERTEXELEMENT9>* elements);

}  // namespace d3d9gl
