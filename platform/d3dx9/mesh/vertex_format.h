// Vertex layouts of meshes: FVF codes, declarations, and converting vertices between them.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace d3dx {

using Declaration = std::vector<D3DVERTEXELEMENT9>;  // stream-0 elements, without the end marker

// The device's decoding of an FVF code; empty for codes it does not decode.
Declaration declarationFromFvf(DWORD fvf);
// The FVF code with exactly this layout, 0 when there is none.
DWORD fvfFromDeclaration(const Declaration& declaration);
// The elements before D3DDECL_END(); only stream 0.
Declaration declarationFrom(const D3DVERTEXELEMENT9* elements);
UINT vertexSize(const Declaration& declaration);

// Every element of `to` takes the value of the element with the same usage and index in
// `from`, converted between types; elements `from` lacks are zero-filled.
void convertVertices(const uint8_t* source, const Declaration& from, UINT fromStride, uint8_t* destination,
                     const Declaration& to, UINT toStride, UINT count);

}  // namespace d3dx
