// The engine's GPU vertex records and their Direct3D vertex declarations.
#pragma once

#include "core/vector.h"

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace orvel {

// The index type of every engine mesh (D3DFMT_INDEX32), three per triangle.
typedef std::uint32_t INDEX;

// A new array of the eleven elements that describe the 80-byte engine vertex; free it with delete[].
D3DVERTEXELEMENT9* getVertexDeclaration();
// A new array describing SimpleVertexData (position, uv0); free it with delete[].
D3DVERTEXELEMENT9* makeSimpleVertexDeclaration();

// The engine vertex: the same 80 bytes as the data block of Vertex.
struct VertexData {
    Vector3 position;
    Vector3 normal;
    std::uint32_t color;
    Vector2 uv0;
    Vector2 uv1;
    Vector3 tangent;   // travels as TEXCOORD2
    Vector3 binormal;  // travels as TEXCOORD3
    float blendWeight;
    std::uint32_t blendIndices0;
    std::uint32_t blendIndices1;

    static D3DVERTEXELEMENT9* createDeclaration() { return getVertexDeclaration(); }
};

struct SimpleVertexData {
    Vector3 position;
    Vector2 uv0;

    static D3DVERTEXELEMENT9* createDeclaration() { return makeSimpleVertexDeclaration(); }
};

static_assert(sizeof(VertexData) == 80 && std::is_standard_layout_v<VertexData>);
static_assert(offsetof(VertexData, normal) == 12 && offsetof(VertexData, color) == 24 &&
              offsetof(VertexData, uv0) == 28 && offsetof(VertexData, uv1) == 36 &&
              offsetof(VertexData, tangent) == 44 && offsetof(VertexData, binormal) == 56 &&
              offsetof(VertexData, blendWeight) == 68 && offsetof(VertexData, blendIndices0) == 72 &&
              offsetof(VertexData, blendIndices1) == 76);
static_assert(sizeof(SimpleVertexData) == 20 && offsetof(SimpleVertexData, uv0) == 12);

}  // namespace orvel
