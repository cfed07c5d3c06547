// A .x file (text or binary) as one mesh of vertices, triangles and face attributes, with the
// file's own data: positions, normals and texture coordinates as stored, corners in the file's
// order, n-gons as fans from their first corner, the meshes of every frame merged with the
// frames' transforms applied.
#pragma once

#include "vertex_format.h"

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

struct MeshData {
    DWORD fvf = 0;            // XYZ, plus NORMAL and TEX1 when the file has them
    Declaration declaration;  // the FVF code's layout
    UINT stride = 0;          // bytes of one vertex in that layout
    UINT vertexCount = 0;
    std::vector<uint8_t> vertices;  // vertexCount strides
    std::vector<uint32_t> indices;  // three per face, faces grouped by attribute
    std::vector<DWORD> attributes;  // one per face: the index in the file's material list
};

// D3DERR_NOTFOUND for a missing file, D3DXERR_INVALIDDATA for one without a readable mesh.
HRESULT importXFile(const std::string& path, MeshData* mesh);
// The same for the file's bytes.
HRESULT meshFromXFile(const uint8_t* data, size_t size, MeshData* mesh);

}  // namespace d3dx
