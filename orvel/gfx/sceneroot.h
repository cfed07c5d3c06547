// A scene's graph root and render state: lights, camera, auxiliary buffers and the world-view
// history that gives the motion matrices.
#pragma once

#include "core/matrix.h"
#include "gfx/dummynode.h"
#include "gfx/scene.h"

#include <cstdint>
#include <map>
#include <vector>

namespace orvel {

class INodeRenderable;

// Not copyable, because the destructor hands back the render targets it holds.
class SceneRoot {
public:
    explicit SceneRoot(Scene* owner);
    ~SceneRoot();
    SceneRoot(const SceneRoot&) = delete;
    SceneRoot& operator=(const SceneRoot&) = delete;

    // The root of the graph; the scene's trees are its children.
    DummyNode rootNode;

    void render(float time, bool clear);
    void update(float time);

    // Appends the point lights of the subtree, children before their parent.
    void registerLights(INode* node);
    // Empties the graph and the registered lights; the world-view history and the frame lights
    // stay.
    void clear();

    void setCamera(TCamera* camera) { sceneCamera = camera; }
    TCamera* getCamera() { return sceneCamera; }
    const SceneLights& getLights() const { return frameLights; }
    float getTime() const { return currentTime; }
    float getDeltaTime() const { return deltaTime; }
    float getLastUpdateTime() const { return lastUpdateTime; }
    // The difference of the current and previous world-view matrices of the node being drawn. It
    // is meaningful only during render's drawing walks.
    Matrix getNodeMotionMatrix();

    // Locks a velocity target on enable and hands it back on disable; while it is off,
    // getVelocityBuffer returns null.
    void setVelocityBuffer(bool on);
    RenderTarget* getVelocityBuffer() { return velocityBuffer; }
    RenderTarget* getDepthBuffer() { return depthBuffer; }
    RenderTarget* getExtraBuffer() { return extraBuffer; }

private:
    using KindTest = bool (*)(INode*);
    static bool isMeshInstance(INode* node);
    static bool isParticleSystem(INode* node);

    void updateTransforms(const Matrix& parentWorld, INode* node, uint32_t parentKey);
    void collectLights();
    void collectLights(const Matrix& parentWorld, INode* node);
    void clearAuxiliaryBuffers();
    void renderNodesOfType(const Matrix& parentWorld, INode* node, uint32_t parentKey, KindTest isKind);
    bool isVisible(INodeRenderable* node, const Matrix& parentWorld);
    void updateNodes(const Matrix& parentWorld, INode* node, float time);

    std::vector<NodePointlight*> registeredLights;
    // Rebuilt on every render: each point light in the graph with its world matrix, parents before
    // children.
    SceneLights frameLights;
    TCamera* sceneCamera = nullptr;
    Scene* owner;
    RenderTarget* depthBuffer;
    RenderTarget* extraBuffer;
    // Starts at -1 so that a first render at time 0 or later refreshes the transforms.
    float lastUpdateTime = -1.0f;
    bool velocityEnabled = false;
    RenderTarget* velocityBuffer = nullptr;
    // Keyed by the nodeKey of each path. Entries are never removed, so a removed node's history
    // remains.
    std::map<uint32_t, Matrix> previousWorldView;
    std::map<uint32_t, Matrix> currentWorldView;
    float currentTime = 0.0f;
    // Set by renderNodesOfType just before each node may be drawn.
    uint32_t currentNodeKey = 0;
    float deltaTime = 0.0f;
};

}  // namespace orvel
