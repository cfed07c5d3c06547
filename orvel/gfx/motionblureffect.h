// Blurs an image in one pass, steered by a blur map and a depth image.
#pragma once

#include "gfx/bufferrenderable.h"
#include "gfx/tshader.h"

namespace orvel {

class ID3dSurface;

class MotionblurEffect final : public BufferRenderable {
public:
    // None of the surfaces is owned; a null one binds no texture.
    MotionblurEffect(ID3dSurface* tex, ID3dSurface* blurMap, ID3dSurface* depthTex, float radius);
    ~MotionblurEffect() = default;

    using BufferRenderable::render;
    // Alpha-blends the blurred image into the current render target, in its own scene;
    // neither argument is read.
    void render(float time, bool clear) override;

    ID3dSurface* tex;
    ID3dSurface* blurMap;
    ID3dSurface* depthTex;
    float radius;

private:
    TShader shader;
};

}  // namespace orvel
