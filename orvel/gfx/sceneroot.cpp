/*
 * Runs a scene's frame. render refreshes the world-view history when time has moved, gathers the
 * lights, clears the auxiliary targets, and draws every mesh instance before any particle system.
 * It sets currentScene to the owner, and the particle system reads its camera from there. The
 * depth and extra targets are held for the object's whole life; the velocity target is held only
 * while it is enabled.
 */
#include "gfx/sceneroot.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/meshrenderer.h"
#include "gfx/nodepointlight.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"

#include <crtdbg.h>

#include <cmath>

namespace orvel {

SceneRoot::SceneRoot(Scene* owner_) : owner(owner_) {
    depthBuffer = ResourceHandler::instance()->lockRenderTarget(D3DFMT_A8R8G8B8);
    extraBuffer = ResourceHandler::instance()->lockRenderTarget(D3DFMT_A8R8G8B8);
}

SceneRoot::~SceneRoot() {
    ResourceHandler* resources = ResourceHandler::instance();
    if (velocityBuffer) {
        resources->unlockRenderTarget(velocityBuffer);
    }
    resources->unlockRenderTarget(depthBuffer);
    resources->unlockRenderTarget(extraBuffer);
    clear();
}

void SceneRoot::clear() {
    rootNode.removeAllChildren();
    registeredLights.clear();
}

void SceneRoot::registerLights(INode* node) {
    node->resetChildIterator();
    while (INode* child = node->nextChild()) {
        registerLights(child);
    }
    if (NodePointlight* light = dynamic_cast<NodePointlight*>(node)) {
        // There is no duplicate check, so registering a subtree twice lists its lights twice.
        registeredLights.push_back(light);
    }
}

void SceneRoot::setVelocityBuffer(bool on) {
    velocityEnabled = on;
    if (on) {
        // A target is locked only on the first enable; repeated calls keep the same one.
        if (!velocityBuffer) {
            velocityBuffer = ResourceHandler::instance()->lockRenderTarget(D3DFMT_A8R8G8B8);
        }
    } else if (velocityBuffer) {
        ResourceHandler::instance()->unlockRenderTarget(velocityBuffer);
        velocityBuffer = nullptr;
    }
}

Matrix SceneRoot::getNodeMotionMatrix() {
    const Matrix previous = previousWorldView[currentNodeKey];
    const Matrix current = currentWorldView[currentNodeKey];
    return current - previous;
}

void SceneRoot::render(float time, bool clear) {
    // Every pass below needs the camera: without one, report and draw nothing.
    _ASSERT(sceneCamera);
    if (!sceneCamera) {
        return;
    }
    const Matrix identity;
    // The transforms refresh only when time has moved by more than 0.01. From the start value -1,
    // a render at 0 refreshes them and sets deltaTime to 1; a render at 0.005 after that changes
    // nothing.
    if (std::fabs(lastUpdateTime - time) > 0.01f) {
        updateTransforms(identity, &rootNode, 0);
        // This is taken before lastUpdateTime is overwritten; otherwise it would always be 0.
        deltaTime = std::fabs(lastUpdateTime - time);
        lastUpdateTime = time;
    }
    currentScene = owner;
    collectLights();
    currentTime = time;
    MeshRenderer::instance()->setScene(owner);
    clearAuxiliaryBuffers();
    if (clear) {
        owner->clearBuffer();
    }
    SAFE_DX_CALL(ResourceHandler::instance()->getDevice()->BeginScene( ));
    // These are two full walks, so every mesh is drawn before any particle system.
    renderNodesOfType(identity, &rootNode, 0, &isMeshInstance);
    renderNodesOfType(identity, &rootNode, 0, &isParticleSystem);
    SAFE_DX_CALL(ResourceHandler::instance()->getDevice()->EndScene( ));
}

void SceneRoot::clearAuxiliaryBuffers() {
    for (RenderTarget* buffer : {velocityBuffer, depthBuffer, extraBuffer}) {
        if (!buffer) {
            continue;
        }
        buffer->set(0);
        clearBuffers(255, 128, 128, 128);
        buffer->restore();
    }
}

void SceneRoot::update(float time) {
    currentScene = owner;
    updateNodes(Matrix(), &rootNode, time);
}

}  // namespace orvel
