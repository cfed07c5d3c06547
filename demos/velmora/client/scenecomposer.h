// The client's immediate-mode scene tool: during a frame the client aims the camera, switches
// lights, moves a current transform with a matrix stack and adds mesh instances, wrapped nodes,
// particle systems and child composers; render draws the frame and starts the next one.
#pragma once

#include "core/filehandler.h"
#include "core/matrix.h"
#include "core/vector.h"
#include "gfx/material.h"

#include <deque>
#include <map>
#include <vector>

namespace orvel {
class BufferRenderable;
class INode;
class Mesh;
class NodePointlight;
class PerspectiveCamera;
class Scene;
class Texture;
class TextureParticleSystem;
struct Particle;
}  // namespace orvel

class SceneComposer {
public:
    using RenderCallback = void (*)(orvel::Scene*);
    using OutputCallback = void (*)(orvel::BufferRenderable*);

    SceneComposer();
    // Deletes the scene, the nodes made since the last reset, the particle systems, the lights
    // and the camera; children and handed-in nodes stay the caller's.
    ~SceneComposer();
    SceneComposer(const SceneComposer&) = delete;
    SceneComposer& operator=(const SceneComposer&) = delete;

    // Renders the scene into its buffer, composes the children into it, blooms it as set, draws
    // it on the current render target, hands what was drawn to `callback` and resets. Call it
    // outside a BeginScene/EndScene pair.
    void render(OutputCallback callback, float time, bool clear);
    // Ends a frame: a new scene with the camera and light 0, one identity on the stack, no
    // children; the nodes made since the last reset are deleted.
    void reset();

    void lookAt(const orvel::Vector3& eye, const orvel::Vector3& at, const orvel::Vector3& up);
    void setPerspective(float fov, float zNear, float zFar);
    orvel::PerspectiveCamera* getCamera() { return camera; }
    // Puts light `index` (0 to 3) into the current scene or takes it out.
    void setLight(int index, bool on);

    void pushMatrix();
    void popMatrix();
    // Replaces the top.
    void loadMatrix(const orvel::Matrix& m);
    // top = m * top: m acts first, in the space of the current top.
    void multMatrix(const orvel::Matrix& m);

    // A mesh instance of `mesh` at the current transform with the current material.
    void addMeshInstance(orvel::Mesh* mesh);
    // A wrapper node at the current transform around `node`, which stays the caller's.
    void addNode(orvel::INode* node);
    // Drawn into this composer's scene buffer during the next render; not owned.
    void addChild(SceneComposer* child);

    // Replaces (deleting) any system under `id`; only while that system is in no scene.
    void createParticleSystem(int id, int maxParticles, orvel::Texture* texture, int blendMode);
    // The particle's slot, or -1 when the system is full. An id without a particle system is
    // reported as a debug assertion and ignored (-1).
    int addParticle(int id, const orvel::Particle& particle);
    // Empties the system under `id`; an id without one is reported and ignored.
    void clearParticles(int id);
    // Puts the system under `id` into the scene at the current transform; other ids do nothing.
    void addParticleSystem(int id);

    void setBloom(float radius) { bloomRadius = radius; }
    void setBloom2(float alpha, float radius, float power);
    void setOutputAlpha(float alpha) { outputAlpha = alpha; }
    // This scene buffer draws with the depth-stencil surface of the other's scene buffer.
    void shareDepthStencil(SceneComposer* other);

    // The resource handler's texture of that file.
    static orvel::Texture* loadTexture(orvel::FileName name);

    // Deleted by the next reset.
    std::vector<orvel::INode*> nodes;
    orvel::Scene* scene = nullptr;
    orvel::PerspectiveCamera* camera = nullptr;
    orvel::Material currentMaterial;
    orvel::NodePointlight* lights[4] = {};
    // The current transform is the top (the back).
    std::deque<orvel::Matrix> matrixStack;
    std::map<int, orvel::INode*> particleSystems;
    // A bloom pass runs only while its radius (first) or alpha (second) is above zero.
    float bloomRadius = 0.0f;
    float outputAlpha = 1.0f;
    float bloom2Alpha = 0.0f;
    float bloom2Radius = 0.0f;
    float bloom2Power = 0.0f;
    float motionBlurRadius = 0.0f;
    std::vector<SceneComposer*> children;
    // Draws into the scene's buffer before the scene renders.
    RenderCallback renderCallback = nullptr;

private:
    // Once, from the constructor.
    void setupScene();
    // The particle system under `id`, or null; looking does not add an entry.
    orvel::TextureParticleSystem* particleSystemUnder(int id) const;
};
