/*
 * Holds the single mesh renderer and the frame around drawing each instance. begin picks the
 * effect file and technique from the material, replaces the shader object, binds what the effect
 * needs and opens pass 0. end closes the pass and restores the render targets that begin set. A
 * scene must be set first, since both methods dereference it.
 */
#include "gfx/meshrenderer.h"

#include "demo/resourcehandler.h"
#include "gfx/material.h"
#include "gfx/meshinstance.h"
#include "gfx/rendertarget.h"
#include "gfx/scene.h"
#include "gfx/tshader.h"

#include <string>

namespace orvel {

namespace {

MeshRenderer* renderer = nullptr;

std::string effectFileOf(const Material& material) {
    std::string file = material.getEffectFile();
    return file.empty() ? "SolidObject.fxo" : file;
}

// A technique the material names is used unchanged.
std::string techniqueOf(const Material& material) {
    std::string technique = material.getTechnique();
    if (!technique.empty()) {
        return technique;
    }
    // Built from the shading model and the parallax mode. For example, cookTorrance false with
    // parallax mode 2 gives "SolidObjectBlinnPhongParallax", while mode 1 adds no suffix.
    technique = "SolidObject";
    technique += material.cookTorrance ? "CookTorrance" : "BlinnPhong";
    if (material.getParallaxMode() == 2) {
        technique += "Parallax";
    }
    return technique;
}

}  // namespace

MeshRenderer* MeshRenderer::instance() {
    if (!renderer) {
        renderer = new MeshRenderer();
    }
    return renderer;
}

void MeshRenderer::begin(MeshInstance* instance) {
    const SceneEnvironment& environment = scene->getEnvironment();
    const Material& material = instance->getMaterial();
    const bool directional =
        material.getUseDirectionalLight() && environment.isDirectionalLightEnabled() && material.isLit();
    const bool pointLights = material.isLit();

    const std::string technique = techniqueOf(material);
    // The new shader object is made before the previous one is deleted, so every begin builds a
    // fresh one.
    TShader* next = new TShader(FileName(effectFileOf(material)), technique.c_str(), scene);
    delete shader;
    shader = next;

    // Any non-zero parallax mode enables parallax, including mode 1, whose technique has no
    // Parallax suffix.
    shader->setBool("enableParallax", material.getParallaxMode() != 0);
    setTransforms(instance);
    bindMaterial(material, directional);
    setRenderTargets();
    bindPointLights(instance, pointLights);
    setBlendStates(material.getBlendMode());
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    // Depth testing and depth writes stay on whatever the blend mode is.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    shader->begin();
    shader->beginPass(0);
}

void MeshRenderer::setRenderTargets() {
    // Velocity goes to target slot 1 only when the scene has a velocity buffer; depth uses slot 2
    // and the extra buffer slot 3.
    if (RenderTarget* velocity = scene->getVelocityBuffer()) {
        velocity->set(1);
    }
    scene->getExtraBuffer()->set(3);
    scene->getDepthBuffer()->set(2);
}

void MeshRenderer::setBlendStates(int blendMode) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    switch (blendMode) {
    // Mode 1 adds the source, weighted by its alpha, onto the destination; mode 2 mixes source and
    // destination by source alpha.
    case 1:
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        break;
    case 2:
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        break;
    default:
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        break;
    }
}

void MeshRenderer::end() {
    shader->endPass();
    shader->end();
    // Restores the same targets that setRenderTargets set, with the same velocity-buffer check.
    if (RenderTarget* velocity = scene->getVelocityBuffer()) {
        velocity->restore();
    }
    scene->getExtraBuffer()->restore();
    scene->getDepthBuffer()->restore();
}

}  // namespace orvel
