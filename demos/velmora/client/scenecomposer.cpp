/*
 * Holds a scene rebuilt every frame. The camera and four point lights are made once and survive
 * across frames. The per-frame nodes are recorded in nodes and deleted by reset, which also builds
 * a fresh scene around the camera and light 0. Each add call wraps its content in a new node at
 * the top of the matrix stack. Particle systems sit in a map by id and outlive resets.
 */
#include "scenecomposer.h"

#include "demo/resourcehandler.h"
#include "gfx/camera.h"
#include "gfx/dummynode.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"
#include "gfx/nodepointlight.h"
#include "gfx/sceneroot.h"
#include "gfx/textureparticlesystem.h"

using namespace orvel;

SceneComposer::SceneComposer() { setupScene(); }

// The scene is deleted before the nodes, systems, lights and camera it refers to.
SceneComposer::~SceneComposer() {
    delete scene;
    for (INode* node : nodes) {
        delete node;
    }
    for (auto& [id, system] : particleSystems) {
        delete system;
    }
    for (NodePointlight* light : lights) {
        delete light;
    }
    delete camera;
}

void SceneComposer::setupScene() {
    scene = new Scene();
    camera = new PerspectiveCamera(1.3f, 1.0f, 100.0f);
    scene->setCamera(camera);
    // All four lights start white at the origin; only light 0 is placed in a scene.
    for (NodePointlight*& light : lights) {
        light = new NodePointlight(Vector3(0.0f, 0.0f, 0.0f), Vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 1.0f, 10.0f,
                                   10.0f);
    }
    scene->addNode(lights[0]);
    scene->getEnvironment().setDirectionalLightEnabled(true);
    // reset discards the scene just made and builds the one actually used. It also puts the
    // identity on the stack, which the add calls need because they read its back.
    reset();
}

void SceneComposer::reset() {
    // The scene is deleted before the nodes it held.
    delete scene;
    for (INode* node : nodes) {
        delete node;
    }
    nodes.clear();
    scene = new Scene();
    scene->setCamera(camera);
    scene->addNode(lights[0]);
    matrixStack.clear();
    // The stack always restarts with one entry. Popping that entry without a matching push empties
    // it, and the next back() has nothing to read.
    matrixStack.push_back(Matrix());
    children.clear();
}

void SceneComposer::lookAt(const Vector3& eye, const Vector3& at, const Vector3& up) { camera->set(eye, at, up); }

void SceneComposer::setPerspective(float fov, float zNear, float zFar) { camera->setProjection(fov, zNear, zFar); }

void SceneComposer::setLight(int index, bool on) {
    // index must be 0 to 3 and is not checked. The descendant test keeps a light from being added
    // twice or removed when it is absent.
    NodePointlight* light = lights[index];
    const bool held = scene->getRoot()->rootNode.hasDescendant(light);
    if (!on && held) {
        scene->removeNode(light);
    } else if (on && !held) {
        scene->addNode(light);
    }
}

// The top is duplicated, so later changes affect only the copy until popMatrix.
void SceneComposer::pushMatrix() { matrixStack.push_back(matrixStack.back()); }

void SceneComposer::popMatrix() { matrixStack.pop_back(); }

// The stack must not be empty.
void SceneComposer::loadMatrix(const Matrix& m) {
    matrixStack.pop_back();
    matrixStack.push_back(m);
}

void SceneComposer::multMatrix(const Matrix& m) {
    const Matrix top = m * matrixStack.back();
    matrixStack.pop_back();
    matrixStack.push_back(top);
}

void SceneComposer::addMeshInstance(Mesh* mesh) {
    MeshInstance* instance = new MeshInstance();
    instance->setTransform(matrixStack.back());
    instance->setMaterial(currentMaterial);
    // The mesh becomes the instance's child. Only the instance is recorded for deletion at reset.
    instance->addChild(mesh);
    scene->addNode(instance);
    nodes.push_back(instance);
}

void SceneComposer::addNode(INode* node) {
    DummyNode* wrapper = new DummyNode();
    wrapper->setTransform(matrixStack.back());
    wrapper->addChild(node);
    scene->addNode(wrapper);
    nodes.push_back(wrapper);
}

void SceneComposer::addChild(SceneComposer* child) { children.push_back(child); }

void SceneComposer::createParticleSystem(int id, int maxParticles, Texture* texture, int blendMode) {
    // operator[] inserts a null entry for a new id, and deleting null does nothing, so the first
    // creation under an id also works.
    INode*& entry = particleSystems[id];
    delete entry;
    entry = new TextureParticleSystem(maxParticles, texture, blendMode);
}

TextureParticleSystem* SceneComposer::particleSystemUnder(int id) const {
    const auto found = particleSystems.find(id);
    // An entry that is not a TextureParticleSystem also yields null.
    return found == particleSystems.end() ? nullptr : dynamic_cast<TextureParticleSystem*>(found->second);
}

int SceneComposer::addParticle(int id, const Particle& particle) {
    TextureParticleSystem* system = particleSystemUnder(id);
    return system ? system->addParticle(particle) : -1;
}

void SceneComposer::clearParticles(int id) {
    TextureParticleSystem* system = particleSystemUnder(id);
    if (system) system->clear();
}

void SceneComposer::addParticleSystem(int id) {
    if (TextureParticleSystem* system = particleSystemUnder(id)) {
        // addNode records only the wrapper, so reset frees the wrapper while the system stays in
        // the map for later frames.
        addNode(system);
    }
}

void SceneComposer::setBloom2(float alpha, float radius, float power) {
    bloom2Alpha = alpha;
    bloom2Radius = radius;
    bloom2Power = power;
}

Texture* SceneComposer::loadTexture(FileName name) { return ResourceHandler::get()->loadTexture(name); }
