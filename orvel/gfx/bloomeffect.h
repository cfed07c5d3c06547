// Blooms the buffer of another renderable in two additive passes through a temporary render target.
#pragma once

#include "gfx/bufferrenderable.h"
#include "gfx/tshader.h"

#include <cstdint>

namespace orvel {

class BloomEffect final : public BufferRenderable {
public:
    // `source` is not owned and must not be null; note that `power` comes before `alpha`.
    BloomEffect(BufferRenderable* source, float radius, int32_t intParam, float power, float alpha);
    ~BloomEffect() = default;

    using BufferRenderable::render;
    // Draws the bloom of the source's buffer into the current render target, in its own scene;
    // neither argument is read.
    void render(float time, bool clear) override;

    BufferRenderable* source;
    float radius;
    float alpha;
    float power;
    // Stored only.
    int32_t intParam;

private:
    TShader shader;
};

}  // namespace orvel
