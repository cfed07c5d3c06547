// A renderable that draws into a render target of its own, taken from the resource handler's pool
// on first use and given back at destruction, and redraws it only when the time has moved.
#pragma once

#include "gfx/irenderable.h"

namespace orvel {

class ID3dSurface;
class RenderTarget;

class BufferRenderable : public IRenderable {
public:
    BufferRenderable() = default;
    BufferRenderable(const BufferRenderable&) = delete;
    BufferRenderable& operator=(const BufferRenderable&) = delete;

    using IRenderable::update;
    // Redraws the own buffer when the time differs from the last redraw by more than 0.001:
    // colour and depth cleared first when `clear` is set, else depth only.
    void update(float time, bool clear) override;

    virtual void render(float time) { render(time, false); }
    // Draws the content into the current render target.
    virtual void render(float time, bool clear) = 0;
    // The own buffer (default-viewport size, A8R8G8B8), taken from the pool on the first call.
    virtual ID3dSurface* getBuffer();
    virtual RenderTarget* getVelocityBuffer() { return nullptr; }
    virtual RenderTarget* getDepthBuffer() { return nullptr; }
    virtual RenderTarget* getExtraBuffer() { return nullptr; }

    // Draws into the own buffer after clearing it, whatever the time; the last time is kept.
    void drawToBuffer(float time);

protected:
    // Gives the own buffer back to the pool. Not virtual: delete through the concrete type.
    ~BufferRenderable();

    RenderTarget* ownBuffer();

private:
    RenderTarget* buffer = nullptr;
    float lastTime = -1.0f;
};

}  // namespace orvel
