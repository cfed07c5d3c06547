/*
 * Renders the bloom in a single Direct3D scene. Pass 0 of the BloomEffect shader draws the
 * source's buffer into a cleared, pooled, default-size render target. Pass 1 then draws that
 * target into whatever target was current before. The temporary target is locked and unlocked
 * inside the call, so it goes back to the pool for the next user.
 */
#include "gfx/bloomeffect.h"

#include "core/matrix_kinds.h"
#include "demo/resourcehandler.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"

namespace orvel {

BloomEffect::BloomEffect(BufferRenderable* source_, float radius_, int32_t intParam_, float power_, float alpha_)
    : source(source_),
      radius(radius_),
      alpha(alpha_),
      power(power_),
      intParam(intParam_),
      shader(FileName("BloomEffect.fxo"), "BloomEffect") {}

void BloomEffect::render(float, bool) {
    ResourceHandler* resources = ResourceHandler::instance();
    RenderTarget* temporary = resources->lockRenderTarget(D3DFMT_A8R8G8B8);
    const OrthoMatrix ortho(-1.0f, -1.0f, 1.0f, -1.0f);
    shader.setMatrix("worldViewProjection", ortho);
    shader.setTexture("tex", source->getBuffer());
    shader.setFloat("radius", radius);
    shader.setFloat("power", power);
    shader.setFloat("alpha", alpha);
    SAFE_DX_CALL(ResourceHandler::instance()->getDevice()->BeginScene( ));

    temporary->set(0);
    shader.begin();
    clearBuffers(0, 0, 0, 0);
    shader.beginPass(0);
    drawFullscreenTexture(nullptr, alpha, 0.0f, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_SRCALPHA, false);
    shader.endPass();
    shader.end();
    temporary->restore();

    // It is bound after restore(), so pass 1 reads the finished temporary target while writing to
    // the outer target.
    shader.setTexture("tex", temporary);
    shader.begin();
    shader.beginPass(1);
    drawFullscreenTexture(nullptr, alpha, 0.0f, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_SRCALPHA, false);
    shader.endPass();
    shader.end();

    SAFE_DX_CALL(ResourceHandler::instance()->getDevice()->EndScene( ));
    resources->unlockRenderTarget(temporary);
}

}  // namespace orvel
