// A scene graph ready for drawing: a root to which node trees are attached, a camera, the point
// lights of the tree, scene-wide lighting and the auxiliary buffers the mesh renderer writes.
#pragma once

#include "core/matrix.h"
#include "gfx/bufferrenderable.h"
#include "gfx/sceneenvironment.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvel {

class INode;
class NodePointlight;
class SceneRoot;
class TCamera;

// The point lights of the tree with their world matrices.
using SceneLights = std::vector<std::pair<NodePointlight*, Matrix>>;

class Scene final : public BufferRenderable {
public:
    Scene();
    // Gives back the auxiliary buffers and detaches the trees (their nodes are not deleted),
    // then the own buffer.
    ~Scene();

    using BufferRenderable::render;
    using BufferRenderable::update;

    // Attaches `node` under the root and registers the point lights of its subtree.
    INode* addNode(INode* node);
    // Detaches `node`; its lights stay registered but are no longer collected.
    void removeNode(INode* node);
    INode* findNode(std::string name);
    // Detaches every tree and forgets the registered lights.
    void clear();

    // Not owned; needed before the first render.
    void setCamera(TCamera* camera);
    TCamera* getCamera();
    SceneEnvironment& getEnvironment() { return environment; }
    SceneRoot* getRoot() { return root; }

    // Built by the last render.
    const SceneLights& getLights();
    float getTime();
    float getDeltaTime();
    float getLastUpdateTime();
    // Current minus previous world-view matrix of the node being drawn.
    Matrix getNodeMotionMatrix();

    // On: takes a velocity buffer from the pool (keeps the one it has); off: gives it back.
    void setVelocityBuffer(bool on);
    // Fills the own buffer with colour 0.
    void clearBuffer();
    // The update pass: every node's update with its parent's world matrix, children first.
    // It takes the place of IRenderable::update(time): a scene redraws through update(time, clear).
    void update(float time) override;
    void todo(int32_t);

    // Recomputes the transforms when the time has moved by more than 0.01, collects the lights,
    // clears the auxiliary buffers and draws the mesh instances, then the particle systems,
    // inside its own BeginScene and EndScene.
    void render(float time, bool clear) override;

    RenderTarget* getVelocityBuffer() override;
    RenderTarget* getDepthBuffer() override;
    RenderTarget* getExtraBuffer() override;

private:
    SceneRoot* root;
    SceneEnvironment environment;
};

// The scene being rendered or updated; the particle systems read its camera.
extern Scene* currentScene;

}  // namespace orvel
