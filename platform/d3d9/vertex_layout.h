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

    bool operator==(const VertexAttribute&) const = default;
};

struct VertexLayout {
    std::vector<VertexAttribute> attributes;
    unsigned streamMask = 0;  // streams the attributes read
};

// False when an element has a type, usage or stream the device cannot feed.
bool layoutFromElements(const D3DVERTEXELEMENT9* elements, VertexLayout* layout, std::vector<D3DVERTEXELEMENT9>* copy);
// Declaration elements of an FVF code (with the end marker); false for codes the device does not decode.
bool elementsFromFvf(DWORD fvf, std::vector<D3DVERTEXELEMENT9>* elements);
// The FVF code whose elements are exactly these `count` (no end marker); 0 when there is none.
DWORD fvfFromElements(const D3DVERTEXELEMENT9* elements, size_t count);
// Bytes of one element of this D3DDECLTYPE; 0 for types the device cannot feed.
UINT declTypeSize(BYTE type);

}  // namespace d3d9gl
