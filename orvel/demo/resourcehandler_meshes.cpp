/*
 * Creates and deletes meshes for the resource handler, recording each in ownedMeshes so that
 * deleteMesh refuses unknown or already deleted pointers and cleanupMeshes deletes only the live
 * ones.
 */
#include "demo/resourcehandler.h"

#include "core/logger.h"
#include "demo/resourcehandlerimpl.h"
#include "gfx/mesh.h"

orvel::Mesh* ResourceHandler::createMesh(int32_t maxVert, int32_t maxTri) {
    ORVEL_LOG("Creating a mesh instance with maxVert = %d, maxTri = %d.", maxVert, maxTri);
    orvel::Mesh* mesh = new orvel::Mesh(maxVert, maxTri);
    ++impl->meshCount;
    impl->ownedMeshes[mesh] = true;
    return mesh;
}

orvel::Mesh* ResourceHandler::createMesh() { return createMesh(0, 0); }

void ResourceHandler::deleteMesh(orvel::Mesh* mesh) {
    // operator[] inserts false for an unknown pointer, so a mesh never made here and a second
    // delete of the same mesh both find false.
    bool& alive = impl->ownedMeshes[mesh];
    if (!alive) {
        ORVEL_DEBUG_ERROR("Tried to delete non-allocated mesh.");
        return;
    }
    ORVEL_LOG("Deleting a mesh instance.");
    delete mesh;
    alive = false;
    --impl->meshCount;
}

void ResourceHandler::cleanupMeshes() {
    ORVEL_LOG("Cleaning up meshes. %d meshes were allocated.", impl->meshCount);
    for (auto& [mesh, alive] : impl->ownedMeshes) {
        if (alive) {
            delete mesh;
        }
    }
    impl->ownedMeshes.clear();
    impl->meshCount = 0;
}
