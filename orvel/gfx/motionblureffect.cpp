/*
 * Applies the motion blur as one pass of the MappedBlur effect: render gives the effect the radius
 * and the three surfaces, then draws a full-screen quad inside pass 0.
 */
#include "gfx/motionblureffect.h"

#include "core/matrix_kinds.h"
#include "gfx/renderutils.h"

namespace orvel {

MotionblurEffect::MotionblurEffect(ID3dSurface* tex_, ID3dSurface* blurMap_, ID3dSurface* depthTex_, float radius_)
    : tex(tex_),
      blurMap(blurMap_),
      depthTex(depthTex_),
      radius(radius_),
      shader(FileName("MappedBlur.fxo"), "MappedBlur") {}

void MotionblurEffect::render(float, bool) {
    const OrthoMatrix ortho(-1.0f, -1.0f, 1.0f, -1.0f);
    shader.setMatrix("worldViewProjection", ortho);
    shader.setFloat("radius", radius);
    shader.setTexture("depthTex", depthTex);
    shader.setTexture("blurMap", blurMap);
    shader.setTexture("tex", tex);
    shader.begin();
    shader.beginPass(0);
    // The null texture skips the fixed-function texture setup, and alpha 1 puts 255 in the texture
    // factor's alpha.
    drawFullscreenTexture(nullptr, 1.0f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, true);
    shader.endPass();
    shader.end();
}

}  // namespace orvel
