/*
 * Builds the vertex and index arrays that an imported mesh is uploaded from. Each vertex gets its
 * position and a colour: the constant colour, the mesh's first colour set packed by packColor, or
 * opaque white. It also gets its normal when the mesh has normals, and two UV sets with fallbacks
 * between them. Indices keep triangles only.
 */
#include "gfx/sceneloader_vertices.h"

#include "gfx/vertex.h"

#include <assimp/mesh.h>

#include <cmath>

namespace orvel {

namespace {

// Truncated toward zero; out-of-range values wrap into the neighbouring bytes when shifted.
// Only the low 32 bits count, and those of every float at or beyond 2^63 in size are zero, as
// they are for NaN and the infinities, which no integer holds.
std::uint32_t scaledComponent(float component) {
    // Example: 0.5 gives 127.5, truncated to 127, and -1.0 gives -255, which becomes 0xFFFFFF01 as
    // 32 bits. The negated comparison also rejects NaN.
    const float scaled = component * 255.0f;
    if (!(std::fabs(scaled) < 9223372036854775808.0f)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled));
}

void setNormal(Vertex& vertex, const aiVector3D& normal, bool flip) {
    if (flip) {
        vertex.normal = Vector3(0.0f - normal.x, 0.0f - normal.y, 0.0f - normal.z);
    } else {
        vertex.normal = Vector3(normal.x, normal.y, normal.z);
    }
}

void setTextureCoordinates(Vertex& vertex, const aiMesh& mesh, unsigned int j, bool diffuseAsNormalMap) {
    const bool hasSet0 = mesh.HasTextureCoords(0);
    const bool hasSet1 = mesh.HasTextureCoords(1);
    if (hasSet0) {
        const aiVector3D& uv = mesh.mTextureCoords[0][j];
        // Set 0 has v mirrored (0.25 becomes 0.75), while set 1 is stored as read. Set 1 copies
        // set 0 when it is absent or when diffuseAsNormalMap is set, so the normal map reads the
        // diffuse coordinates.
        const Vector2 flipped(uv.x, 1.0f - uv.y);
        vertex.setUV0(flipped);
        if (!hasSet1 || diffuseAsNormalMap) {
            vertex.setUV1(flipped);
        }
    }
    if (hasSet1 && !diffuseAsNormalMap) {
        const aiVector3D& uv = mesh.mTextureCoords[1][j];
        const Vector2 stored(uv.x, uv.y);
        vertex.setUV1(stored);
        if (!hasSet0) {
            vertex.setUV0(stored);
        }
    }
}

}  // namespace

// Red lands in the top byte and alpha in the low one, so (1,1,1,1) packs to 0xFFFFFFFF. A
// component above 1 spills upward through the additions: g = 2.0 gives 510 = 0x1FE, which adds 1
// into the red byte.
std::uint32_t packColor(const aiColor4D& colour) {
    return (scaledComponent(colour.r) << 24) + (scaledComponent(colour.g) << 16) + (scaledComponent(colour.b) << 8) +
           scaledComponent(colour.a);
}

std::vector<VertexBase*> buildVertices(const aiMesh& mesh, const VertexOptions& options) {
    std::vector<VertexBase*> vertices;
    vertices.reserve(mesh.mNumVertices);
    const bool hasColours = mesh.HasVertexColors(0);
    const bool hasNormals = mesh.HasNormals();
    for (unsigned int j = 0; j < mesh.mNumVertices; ++j) {
        const aiVector3D& position = mesh.mVertices[j];
        Vertex* vertex = new Vertex(Vector3(position.x, position.y, position.z));
        if (options.useConstantColor) {
            vertex->color = options.constantColor;
        } else if (hasColours) {
            vertex->color = packColor(mesh.mColors[0][j]);
        } else {
            vertex->color = 0xFFFFFFFFu;
        }
        if (hasNormals) {
            setNormal(*vertex, mesh.mNormals[j], options.flipNormals);
        }
        setTextureCoordinates(*vertex, mesh, j, options.diffuseAsNormalMap);
        vertices.push_back(vertex);
    }
    return vertices;
}

std::vector<INDEX> buildIndices(const aiMesh& mesh) {
    std::vector<INDEX> indices;
    indices.reserve(3 * static_cast<std::size_t>(mesh.mNumFaces));
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // Points and lines are dropped, and larger polygons give only their first three corners.
        // The order 1, 0, 2 reverses the winding: face (a, b, c) becomes (b, a, c).
        if (face.mNumIndices < 3) {
            continue;
        }
        indices.push_back(face.mIndices[1]);
        indices.push_back(face.mIndices[0]);
        indices.push_back(face.mIndices[2]);
    }
    return indices;
}

}  // namespace orvel
