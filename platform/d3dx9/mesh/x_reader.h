// The layer's .x reader: the frames and meshes of a text or binary .x file, checked as they
// are read. Every count is compared with what the rest of the file can hold before anything is
// sized by it, every index with its array, and nesting is bounded. Vertex colours, skin weights
// and animation keys are checked but not kept (other importers read them); other objects are
// skipped. Names and strings are at most 255 bytes long (for D3DX; 1023 for importers). Compressed files are inflated first.
#pragma once

#include "x_tokens.h"

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace d3dx {

struct XMesh {
    std::vector<float> positions;         // x, y, z per vertex
    std::vector<uint32_t> faceSizes;      // corners per face
    std::vector<uint32_t> corners;        // vertex indices, face after face
    std::vector<float> normals;           // x, y, z per normal; empty without MeshNormals
    std::vector<uint32_t> normalCorners;  // normal indices, laid out like `corners`
    std::vector<float> uvs;               // u, v per vertex; empty without MeshTextureCoords
    std::vector<uint32_t> faceMaterials;  // one per face; empty without MeshMaterialList
    uint32_t materialCount = 0;           // the material list's count
    uint32_t materialsListed = 0;         // Material objects and references in the list
    std::set<std::string> partsSeen;      // normals, texture coordinates, material list, colours
    bool repeatsAPart = false;            // one of them came twice
    int frame = -1;                       // the enclosing frame, -1 outside any frame

    size_t vertexCount() const { return positions.size() / 3; }
};

struct XFrame {
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row-major, row vectors
    int parent = -1;
};

struct XScene {
    std::vector<XFrame> frames;  // those with meshes in or below them; parents first
    std::vector<XMesh> meshes;   // in file order
};

// Frames and meshes nest no deeper than this.
constexpr int kMaxXNesting = 64;

// D3D_OK, or D3DXERR_INVALIDDATA for a file that is not a well-formed .x file or holds a name or
// string longer than `maxNameLength`.
HRESULT readXFile(const uint8_t* data, size_t size, XScene* scene, size_t maxNameLength = kMaxXNameLength);

}  // namespace d3dx
