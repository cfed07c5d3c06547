// Mesh conversion: each imported mesh becomes a Mesh whose GPU side holds the file's data.
#include "gfx/sceneloader.h"

#include "core/logger.h"
#include "gfx/mesh.h"
#include "gfx/meshmodifier.h"
#include "gfx/sceneloader_vertices.h"
#include "gfx/vertex.h"

#include <assimp/scene.h>

namespace orvel {

void SceneLoader::convertMeshes(const char* name, bool merge, bool recalculateNormals, const Matrix& transform) {
    // Each pass pushes exactly one Mesh and one material index per imported mesh, in order, so
    // meshes[i] and materialIndices[i] match the importer's mesh i.
    for (unsigned int i = 0; i < importedScene->mNumMeshes; ++i) {
        convertMesh(*importedScene->mMeshes[i], name, merge, recalculateNormals, transform);
        ORVEL_LOG("dun that ^^  (%i/%i)", static_cast<int>(i + 1), static_cast<int>(importedScene->mNumMeshes));
    }
}

void SceneLoader::convertMesh(const aiMesh& source, const char* name, bool merge, bool recalculateNormals,
                              const Matrix& transform) {
    VertexOptions options;
    options.useConstantColor = useConstantColor;
    options.constantColor = constantColor;
    options.flipNormals = flipNormals;
    options.diffuseAsNormalMap = diffuseAsNormalMap;
    // Each Vertex is heap-allocated here and deleted below, once setGpuData has run.
    std::vector<VertexBase*> vertices = buildVertices(source, options);
    std::vector<INDEX> indices = buildIndices(source);

    Mesh* mesh = new Mesh(static_cast<int>(source.mNumVertices), static_cast<int>(source.mNumFaces));
    mesh->setMergeFlag(merge);
    // File normals are kept only when they are present and not recalculated; buildVertices has
    // already negated them for flipNormals. Otherwise the mesh computes its normals, and
    // flipNormals applies InvertFaces instead.
    if (source.HasNormals() && !recalculateNormals) {
        mesh->setCalculateNormals(false);
    } else if (flipNormals) {
        meshmodify::InvertFaces().apply(mesh);
    }
    mesh->setGpuData(&vertices, &indices);
    // The GPU buffers hold copies now.
    for (VertexBase* vertex : vertices) {
        delete vertex;
    }
    mesh->setName(name);
    meshes.push_back(mesh);
    // The index is stored unchecked; createNodes keeps the default material when it is out of
    // range.
    materialIndices.push_back(source.mMaterialIndex);

    ORVEL_LOG("Transformating vertices :-)");
    mesh->transform(transform);
}

}  // namespace orvel
