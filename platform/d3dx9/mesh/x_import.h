// Reads a .x file (text or binary) into vertices, triangles and face attributes exactly as
// Direct3D stores them: left-handed positions and normals, v growing downwards, clockwise
// front faces, n-gons as fans from their first corner, frame transforms applied.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

struct MeshData {
    DWORD fvf = 0;  // XYZ, plus NORMAL and TEX1 when the file has them
    UINT stride = 0;
    UINT vertexCount = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint32_t> indices;  // three per face, faces grouped by attribute
    std::vector<DWORD> attributes;  // one per face: the index in the file's material list
};

// D3DERR_NOTFOUND for a missing file, D3DXERR_INVALIDDATA for one without a readable mesh.
HRESULT importXFile(const std::string& path, MeshData* mesh);

}  // namespace d3dx
