/*
 * Looks up the instance's box through its first child, falling back to a box of its own.
 */
#include "gfx/meshinstance.h"

#include "gfx/mesh.h"

namespace orvel {

MeshInstance::MeshInstance() = default;

MeshInstance::MeshInstance(Mesh* mesh) { addChild(mesh); }

BoundingBox& MeshInstance::getBoundingBox() {
    resetChildIterator();
    if (Mesh* mesh = dynamic_cast<Mesh*>(nextChild())) {
        return mesh->getBoundingBox();
    }
    // Rebuilt on each call, since the returned reference may have been changed since.
    noMeshBox = BoundingBox(Vector3(10000.0f), Vector3(-10000.0f));
    return noMeshBox;
}

}  // namespace orvel
