// The vertex and index lists the scene loader builds from an imported mesh.
#pragma once

#include "gfx/vertexdeclaration.h"

#include <assimp/types.h>

#include <cstdint>
#include <vector>

struct aiMesh;

namespace orvel {

class VertexBase;

struct VertexOptions {
    bool useConstantColor = false;
    std::uint32_t constantColor = 0xFFFFFFFFu;
    bool flipNormals = false;
    bool diffuseAsNormalMap = false;
};

// Each component times 255, truncated and unclamped; red lands in the highest byte, alpha in the
// lowest, and the four shifted values are added.
std::uint32_t packColor(const aiColor4D& colour);

// One new Vertex per imported vertex, in order; the caller deletes them.
std::vector<VertexBase*> buildVertices(const aiMesh& mesh, const VertexOptions& options);

// Indices 1, 0 and 2 of every face, which reverses the winding; further indices are dropped,
// and faces of fewer than three indices (points, lines) give none.
std::vector<INDEX> buildIndices(const aiMesh& mesh);

}  // namespace orvel
