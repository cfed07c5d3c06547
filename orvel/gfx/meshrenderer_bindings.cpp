// The parameters the mesh renderer binds: material, lights, transforms and the bone palette.
#include "gfx/meshrenderer.h"

#include "demo/resourcehandler.h"
#include "gfx/bone.h"
#include "gfx/camera.h"
#include "gfx/material.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"
#include "gfx/nodepointlight.h"
#include "gfx/scene.h"
#include "gfx/texture.h"
#include "gfx/tshader.h"

#include <algorithm>
#include <string>

namespace orvel {

namespace {

// The light names run from pointLight[0] to pointLight[9].
constexpr size_t kMaxPointLights = 10;

const std::string kSkinned = "Skinned";

// A technique counts as skinned when its name ends in "Skinned"; setBonePalette adds or strips
// this suffix.
bool isSkinnedTechnique(const std::string& technique) { return technique.ends_with(kSkinned); }

}  // namespace

void MeshRenderer::bindMaterial(const Material& material, bool directional) {
    const SceneEnvironment& environment = scene->getEnvironment();
    // Material colours are multiplied by the scene environment's, so the environment tints every
    // lit object.
    Vector4 ambient = material.getAmbient() * environment.getAmbient();
    Vector4 diffuse = material.getDiffuse() * environment.getDiffuse();
    Vector4 specular = material.getSpecular() * environment.getSpecular();
    shader->setVector("material.ambient", ambient);
    shader->setVector("material.diffuse", diffuse);
    shader->setVector("material.specular", specular);
    shader->setFloat("material.specularPower", material.getSpecularPower());
    shader->setFloat("material.roughness", material.roughness);
    shader->setFloat("material.reflectance", material.reflectance);
    shader->setFloat("parallaxHeightScale", material.getParallaxHeightScale());
    shader->setFloat("deltaTime", scene->getDeltaTime());
    shader->setFloat("time", scene->getTime());
    // Each optional texture is paired with an enable flag that tells the effect whether it is
    // bound.
    if (Texture* diffuseTexture = material.getDiffuseTexture()) {
        shader->setBool("enableDiffuseTexture", true);
        shader->setTexture("tex", diffuseTexture);
    } else {
        shader->setBool("enableDiffuseTexture", false);
    }
    if (Texture* normalMap = material.getNormalMap()) {
        shader->setBool("enableNormalmap", true);
        shader->setTexture("normalmap", normalMap);
    } else {
        shader->setBool("enableNormalmap", false);
    }
    shader->setFloat("material.bumpiness", material.getBumpiness());
    // The depth map is bound without a flag of its own; parallax is switched by enableParallax in
    // begin.
    shader->setTexture("depthmap", material.getDepthMap());
    if (directional) {
        Vector3 direction;
        Vector4 colour;
        float intensity = 0.0f;
        environment.getDirectionalLight(&direction, &colour, &intensity);
        // The light's colour is pre-multiplied by its intensity, as the point light colours are
        // below.
        Vector4 weighted = colour * intensity;
        shader->setFloat3("directionallight.dir", direction);
        shader->setVector("directionallight.color", weighted);
    }
    // Set in both cases; the direction and colour are bound only when it is true.
    shader->setBool("enableDirectionallight", directional);
    // velocityScale is bound only when a velocity buffer exists, matching the render target that
    // begin sets.
    if (scene->getVelocityBuffer()) {
        shader->setFloat("velocityScale", environment.getVelocityScale());
    }
}

void MeshRenderer::bindPointLights(MeshInstance* instance, bool pointLights) {
    if (!pointLights) {
        // Unlit materials bind a light count of zero and no light parameters.
        shader->setInt("pointLightAmount", 0);
        return;
    }
    const SceneLights& lights = scene->getLights();
    // Only the first ten scene lights are used; with 14 lights, the last four are ignored.
    const size_t count = std::min(lights.size(), kMaxPointLights);
    shader->setInt("pointLightAmount", static_cast<int32_t>(count));
    // Light positions are moved into the instance's local space using the inverse of the
    // instance's own transform.
    const Matrix toInstance = instance->getTransform().inverse();
    for (size_t i = 0; i < count; ++i) {
        NodePointlight* light = lights[i].first;
        // A single digit is enough, because the count is at most ten and so i runs from 0 to 9.
        const std::string prefix = std::string("pointLight[") + char('0' + i) + "].";
        // The light's position is the translation of the matrix stored with it in the scene's
        // light list.
        Vector3 position = lights[i].second.getTranslation().transform(toInstance);
        Vector4 colour = light->getColor() * light->getIntensity();
        shader->setFloat3(prefix + "position", position);
        shader->setVector(prefix + "color", colour);
        shader->setFloat(prefix + "attConst", light->attConst);
        shader->setFloat(prefix + "attLin", light->attLin);
        shader->setFloat(prefix + "attQuad", light->attQuad);
    }
}

void MeshRenderer::setTransforms(INode* node) {
    TCamera* camera = scene->getCamera();
    const Matrix viewProjection = camera->getViewProjection();
    const Matrix view = camera->getView();
    Matrix world = node->getTransform();
    // The top of the stack is the incoming matrix pushed by the caller. With an empty stack, as in
    // begin, the node's local matrix alone is its world.
    if (!matrixStack.empty()) {
        world = world * matrixStack.back();
    }
    const Matrix worldViewProjection = world * viewProjection;
    const Matrix worldView = world * view;
    Vector3 eye = camera->getPosition();
    shader->setMatrix("worldViewProjection", worldViewProjection);
    shader->setMatrix("worldViewProjInv", worldViewProjection.inverse());
    shader->setMatrix("world", world);
    shader->setMatrix("viewProjection", viewProjection);
    shader->setMatrix("worldView", worldView);
    shader->setMatrix("worldViewInv", worldView.inverse());
    shader->setMatrix("worldInv", world.inverse());
    shader->setMatrix("view", view);
    shader->setMatrix("viewInv", view.inverse());
    shader->setFloat3("eyePos", eye);
    shader->setMatrix("velocityTransform", scene->getNodeMotionMatrix());
    // A negative 3x3 determinant means a mirroring transform, such as a scale of -1 on one axis.
    // That flips triangle winding, so the culled side is swapped.
    const DWORD cull = worldViewProjection.determinant3x3() < 0.0f ? D3DCULL_CW : D3DCULL_CCW;
    ResourceHandler::instance()->getDevice()->SetRenderState(D3DRS_CULLMODE, cull);
}

void MeshRenderer::setTransformsAndCommit(INode* node) {
    setTransforms(node);
    // This runs inside an open pass, where changed effect parameters reach the device only after
    // commitChanges.
    shader->commitChanges();
}

void MeshRenderer::setBonePalette(Mesh* mesh) {
    std::vector<Bone*> bones;
    // This moves the mesh's child cursor; the caller has already finished walking those children.
    mesh->collectBones(bones);
    const std::string technique = shader->getTechnique();
    bool changed = false;
    if (!bones.empty()) {
        if (!isSkinnedTechnique(technique)) {
            // For example, "SolidObjectBlinnPhong" becomes "SolidObjectBlinnPhongSkinned" for a
            // mesh with bones, and changes back for a later mesh without bones.
            shader->setTechnique(technique + kSkinned);
            changed = true;
        }
        for (Bone* bone : bones) {
            // Each bone writes its own palette slot, indexed by the bone's palette index.
            shader->setMatrix("matrixPalette[" + std::to_string(bone->getPaletteIndex()) + "]", bone->getSkinMatrix());
        }
        shader->commitChanges();
    } else if (isSkinnedTechnique(technique)) {
        shader->setTechnique(technique.substr(0, technique.size() - kSkinned.size()));
        changed = true;
    }
    if (changed) {
        // A new technique takes effect only when the effect and the pass are begun again, so both
        // are closed and reopened.
        shader->endPass();
        shader->end();
        shader->begin();
        shader->beginPass(0);
    }
}

}  // namespace orvel
