// Drawing a mesh instance: every Mesh of its subtree, children first, with the instance's material.
#include "gfx/meshinstance.h"

#include "gfx/mesh.h"
#include "gfx/meshrenderer.h"

namespace orvel {

void MeshInstance::render(const Matrix& parentWorld) {
    if (!visible) {
        return;
    }
    MeshRenderer* renderer = MeshRenderer::instance();
    renderer->begin(this);
    renderNode(parentWorld, this);
    renderer->end();
}

// Mesh instances below are left to their own render, which the scene's walk calls.
void MeshInstance::renderNode(const Matrix& incoming, INode* node) {
    MeshRenderer* renderer = MeshRenderer::instance();
    const Matrix world = node->getTransform() * incoming;
    node->resetChildIterator();
    while (INode* child = node->nextChild()) {
        if (!dynamic_cast<MeshInstance*>(child)) {
            renderNode(world, child);
        }
    }
    renderer->pushMatrix(incoming);
    if (Mesh* mesh = dynamic_cast<Mesh*>(node)) {
        const bool lit = material.isLit();
        const bool tangentsWanted = (lit && material.getNormalMap()) || material.getParallaxMode() != 0;
        if (lit) {
            mesh->calculateNormals();
        }
        if (tangentsWanted) {
            mesh->calculateTangents();
        }
        renderer->setTransformsAndCommit(mesh);
        renderer->setBonePalette(mesh);
        mesh->render();
    }
    renderer->popMatrix();
}

}  // namespace orvel
