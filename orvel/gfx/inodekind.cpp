/*
 * Names a node's kind for the hierarchy printout by trying dynamic casts in a fixed order and
 * returning the first that matches. For meshes and mesh instances, the bounding box is appended as
 * text.
 */
#include "gfx/inodekind.h"

#include "gfx/boundingbox.h"
#include "gfx/dummynode.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"
#include "gfx/nodepointlight.h"
#include "gfx/particle.h"
#include "gfx/textureparticlesystem.h"

#include <sstream>

namespace orvel {

namespace {

// Produces " (min x, y, z) - (max x, y, z) " with a space at each end, so it can follow the kind
// name directly.
std::string boxText(const BoundingBox& box) {
    std::ostringstream text;
    text << " (" << box.min.x << ", " << box.min.y << ", " << box.min.z << ") - (" << box.max.x << ", "
         << box.max.y << ", " << box.max.z << ") ";
    return text.str();
}

}  // namespace

std::string describeNodeKind(INode* node) {
    // The first matching cast wins, so a node that matches two of these types gets the earlier
    // name.
    if (dynamic_cast<DummyNode*>(node)) {
        return "DummyNode";
    }
    if (Mesh* mesh = dynamic_cast<Mesh*>(node)) {
        return "Mesh" + boxText(mesh->getBoundingBox());
    }
    if (MeshInstance* instance = dynamic_cast<MeshInstance*>(node)) {
        return "MeshInstance" + boxText(instance->getBoundingBox());
    }
    if (dynamic_cast<NodePointlight*>(node)) {
        return "NodePointlight";
    }
    if (dynamic_cast<IParticle*>(node)) {
        return "IParticle";
    }
    if (dynamic_cast<TextureParticleSystem*>(node)) {
        return "TextureParticleSystem";
    }
    return "[unknown]";
}

}  // namespace orvel
