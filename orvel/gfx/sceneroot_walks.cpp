// The walks of a scene's tree: transforms, lights, drawing and the update pass.
#include "gfx/sceneroot.h"

#include "gfx/camera.h"
#include "gfx/frustum.h"
#include "gfx/inoderenderable.h"
#include "gfx/meshinstance.h"
#include "gfx/nodepointlight.h"
#include "gfx/textureparticlesystem.h"

namespace orvel {

namespace {

// A key per path through the tree: the node's address (its low 32 bits) mixed with its parent's key.
uint32_t nodeKey(const INode* node, uint32_t parentKey) {
    // Only the low 32 bits of the address take part, so distinct paths can share a key and its
    // history.
    const uint32_t p = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(node));
    const uint32_t k = parentKey;
    // For the root, whose parentKey is 0, the shifts and the product vanish, and the key is p*p +
    // 10000, wrapping at 2^32.
    return (p * p + 10000u) ^ (k << 16) ^ (k >> 16) ^ (p * k);
}

}  // namespace

bool SceneRoot::isMeshInstance(INode* node) { return dynamic_cast<MeshInstance*>(node) != nullptr; }

bool SceneRoot::isParticleSystem(INode* node) { return dynamic_cast<TextureParticleSystem*>(node) != nullptr; }

void SceneRoot::updateTransforms(const Matrix& parentWorld, INode* node, uint32_t parentKey) {
    const uint32_t key = nodeKey(node, parentKey);
    const Matrix world = node->getTransform() * parentWorld;
    const Matrix worldView = world * sceneCamera->getView();
    // The current value is moved to previous before being overwritten, so the two maps hold
    // consecutive refreshes.
    previousWorldView[key] = currentWorldView[key];
    currentWorldView[key] = worldView;
    node->resetChildIterator();
    while (INode* child = node->nextChild()) {
        updateTransforms(world, child, key);
    }
}

void SceneRoot::collectLights() {
    frameLights.clear();
    collectLights(Matrix(), &rootNode);
}

void SceneRoot::collectLights(const Matrix& parentWorld, INode* node) {
    const Matrix world = node->getTransform() * parentWorld;
    if (NodePointlight* light = dynamic_cast<NodePointlight*>(node)) {
        // Here parents are collected before their children, the reverse of the order
        // registerLights uses.
        frameLights.emplace_back(light, world);
    }
    node->resetChildIterator();
    while (INode* child = node->nextChild()) {
        collectLights(world, child);
    }
}

void SceneRoot::renderNodesOfType(const Matrix& parentWorld, INode* node, uint32_t parentKey, KindTest isKind) {
    const uint32_t key = nodeKey(node, parentKey);
    const Matrix world = node->getTransform() * parentWorld;
    node->resetChildIterator();
    while (INode* child = node->nextChild()) {
        // Children come first, so a parent is drawn after everything below it.
        renderNodesOfType(world, child, key, isKind);
    }
    // Set after the children's walks, so during the node's own render it holds this node's key.
    currentNodeKey = key;
    if (isKind(node)) {
        // isKind must accept only INodeRenderable types, or this cast is invalid.
        INodeRenderable* renderable = static_cast<INodeRenderable*>(node);
        if (isVisible(renderable, parentWorld)) {
            // The node gets the parent's world; isVisible adds the node's own transform itself.
            renderable->render(parentWorld);
        }
    }
}

bool SceneRoot::isVisible(INodeRenderable* node, const Matrix& parentWorld) {
    Matrix world = node->getTransform() * parentWorld;
    const Frustum frustum = sceneCamera->getObjectFrustum(world);
    // The box, in the node's own space, is tested against the frustum moved into that space.
    return frustum.intersectsBox(node->getBoundingBox());
}

void SceneRoot::updateNodes(const Matrix& parentWorld, INode* node, float time) {
    const Matrix world = node->getTransform() * parentWorld;
    node->resetChildIterator();
    while (INode* child = node->nextChild()) {
        updateNodes(world, child, time);
    }
    // Children update before their parent, and update gets the parent's world.
    node->update(parentWorld, time);
}

}  // namespace orvel
