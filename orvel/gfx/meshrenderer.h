// Draws mesh instances with the lit-object effect: per instance it makes a shader object for the
// material's effect and technique, binds the transforms, material, lights, times and the scene's
// auxiliary buffers as extra render targets, sets the blend, depth and cull states and opens
// pass 0; per mesh it binds the mesh's transforms and bone palette.
#pragma once

#include "core/matrix.h"

#include <vector>

namespace orvel {

class INode;
class Material;
class Mesh;
class MeshInstance;
class Scene;
class TShader;

class MeshRenderer {
public:
    // The renderer, made on the first call and kept for the whole run.
    static MeshRenderer* instance();

    // The scene whose camera, environment, lights, times and buffers are used; set at every scene render.
    void setScene(Scene* newScene) { scene = newScene; }

    // Makes the instance's shader object (deleting the previous one), binds its parameters,
    // states and render targets, and begins pass 0.
    void begin(MeshInstance* instance);
    // Binds the node's eleven transform parameters and sets the cull mode.
    void setTransforms(INode* node);
    void setTransformsAndCommit(INode* node);
    // Binds the bone palette of the mesh's subtree and switches the technique to or from its
    // skinned form, restarting the effect when it switched.
    void setBonePalette(Mesh* mesh);
    void pushMatrix(const Matrix& matrix) { matrixStack.push_back(matrix); }
    void popMatrix() { matrixStack.pop_back(); }
    // Closes the pass and the effect and puts back the extra render targets.
    void end();

private:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    void bindMaterial(const Material& material, bool directional);
    void bindPointLights(MeshInstance* instance, bool pointLights);
    void setRenderTargets();
    void setBlendStates(int blendMode);

    TShader* shader = nullptr;
    Scene* scene = nullptr;
    std::vector<Matrix> matrixStack;
};

}  // namespace orvel
