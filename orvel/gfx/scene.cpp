/*
 * A Scene owns one SceneRoot, made in the constructor and deleted in the destructor, and forwards
 * almost every call to it. The root holds the node tree, camera, lights, timing and auxiliary
 * buffers, so a Scene keeps no state of its own beyond that root and its SceneEnvironment.
 */
#include "gfx/scene.h"

#include "gfx/inode.h"
#include "gfx/rendertarget.h"
#include "gfx/sceneroot.h"

#include <crtdbg.h>

namespace orvel {

// Starts null, and nothing in this file sets it, so readers must cope with null until some code
// assigns a scene.
Scene* currentScene = nullptr;

Scene::Scene() { root = new SceneRoot(this); }

Scene::~Scene() { delete root; }

INode* Scene::addNode(INode* node) {
    root->rootNode.addChild(node);
    root->registerLights(node);
    return node;
}

void Scene::removeNode(INode* node) { root->rootNode.removeChild(node); }

INode* Scene::findNode(std::string name) { return root->rootNode.findNode(std::move(name)); }

void Scene::clear() { root->clear(); }

void Scene::setCamera(TCamera* camera) { root->setCamera(camera); }

TCamera* Scene::getCamera() { return root->getCamera(); }

const SceneLights& Scene::getLights() { return root->getLights(); }

float Scene::getTime() { return root->getTime(); }

float Scene::getDeltaTime() { return root->getDeltaTime(); }

float Scene::getLastUpdateTime() { return root->getLastUpdateTime(); }

Matrix Scene::getNodeMotionMatrix() { return root->getNodeMotionMatrix(); }

void Scene::setVelocityBuffer(bool on) { root->setVelocityBuffer(on); }

// The static_cast takes the inherited buffer to be a RenderTarget, with no runtime check.
void Scene::clearBuffer() { static_cast<RenderTarget*>(getBuffer())->clear(); }

void Scene::update(float time) { root->update(time); }

void Scene::todo(int32_t) { _ASSERT(!"todo"); }

void Scene::render(float time, bool clear) { root->render(time, clear); }

RenderTarget* Scene::getVelocityBuffer() { return root->getVelocityBuffer(); }

RenderTarget* Scene::getDepthBuffer() { return root->getDepthBuffer(); }

RenderTarget* Scene::getExtraBuffer() { return root->getExtraBuffer(); }

}  // namespace orvel
