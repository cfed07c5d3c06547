/*
 * Gives a renderable its own pooled A8R8G8B8 render target, locked on first use and unlocked in
 * the destructor. update redraws only when time has moved by more than 0.001; drawToBuffer always
 * redraws and leaves lastTime unchanged.
 */
#include "gfx/bufferrenderable.h"

#include "demo/resourcehandler.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"

#include <cmath>

namespace orvel {

BufferRenderable::~BufferRenderable() {
    if (buffer) {
        ResourceHandler::instance()->unlockRenderTarget(buffer);
    }
}

RenderTarget* BufferRenderable::ownBuffer() {
    if (!buffer) {
        buffer = ResourceHandler::instance()->lockRenderTarget(D3DFMT_A8R8G8B8);
    }
    return buffer;
}

ID3dSurface* BufferRenderable::getBuffer() { return ownBuffer(); }

void BufferRenderable::update(float time, bool clear) {
    // The step is a float; the limit is the double 0.001, so a step of 0.001f redraws.
    if (!(std::fabs(time - lastTime) > 0.001)) {
        return;
    }
    RenderTarget* target = ownBuffer();
    target->set(0);
    if (clear) {
        clearBuffers(0, 0, 0, 0);
    } else {
        clearDepth();
    }
    // lastTime is set only after a draw, so a skipped call does not move the reference point.
    render(time, clear);
    target->restore();
    lastTime = time;
}

void BufferRenderable::drawToBuffer(float time) {
    RenderTarget* target = ownBuffer();
    target->set(0);
    clearBuffers(0, 0, 0, 0);
    render(time);
    target->restore();
}

}  // namespace orvel
