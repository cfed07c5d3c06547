// Drawing a composed frame: the scene, its children, up to two bloom passes, the output.
#include "scenecomposer.h"

#include "gfx/bloomeffect.h"
#include "gfx/motionblureffect.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"
#include "gfx/scene.h"

#include <memory>

using namespace orvel;

namespace {

// This is null when the scene's buffer is not a RenderTarget; the callers dereference it without
// checking.
RenderTarget* bufferOf(Scene* scene) { return dynamic_cast<RenderTarget*>(scene->getBuffer()); }

}  // namespace

void SceneComposer::render(OutputCallback callback, float time, bool clear) {
    // The callback draws into the freshly cleared scene buffer bound as target 0. restore then
    // puts the previous target back.
    if (renderCallback) {
        RenderTarget* buffer = bufferOf(scene);
        buffer->clear();
        buffer->set(0);
        renderCallback(scene);
        buffer->restore();
    }
    // The scene renders after the callback, so it draws over whatever the callback put in the
    // buffer.
    scene->update(time, clear);

    if (!children.empty()) {
        RenderTarget* buffer = bufferOf(scene);
        buffer->set(0);
        for (SceneComposer* child : children) {
            // Children render with no output callback, at time 0, with clearing on. Each child
            // resets itself afterwards.
            child->render(nullptr, 0.0f, true);
        }
        buffer->restore();
    }

    // Built for its effect file only; it draws nothing.
    MotionblurEffect motionBlur(scene->getBuffer(), scene->getVelocityBuffer(), scene->getDepthBuffer(),
                                motionBlurRadius);

    // source is the scene, or the bloom result when the first bloom is on. The second bloom and
    // the callback both read from it.
    BufferRenderable* source = scene;
    std::unique_ptr<BloomEffect> bloom;
    if (bloomRadius > 0.0f) {
        // The bloom object is made every frame and freed when render returns.
        bloom = std::make_unique<BloomEffect>(source, bloomRadius, 16, 2.0f, 1.0f);
        bloom->update(0.0f, true);
        source = bloom.get();
    }
    drawFullscreenTexture(source->getBuffer(), outputAlpha, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA,
                          D3DBLEND_SRCALPHA, true);

    // This draw differs from the first only by using D3DBLEND_ONE where the first uses
    // D3DBLEND_INVSRCALPHA.
    if (bloom2Alpha > 0.0f) {
        BloomEffect bloom2(source, bloom2Radius, 16, bloom2Power, bloom2Alpha);
        bloom2.update(0.0f, true);
        drawFullscreenTexture(bloom2.getBuffer(), bloom2Alpha, 0.0f, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_SRCALPHA,
                              true);
    }

    if (callback) {
        callback(source);
    }
    // reset comes last, so the nodes added during the frame are freed only after they have been
    // drawn.
    reset();
}

void SceneComposer::shareDepthStencil(SceneComposer* other) {
    RenderTarget* own = bufferOf(scene);
    RenderTarget* shared = bufferOf(other->scene);
    own->useDepthStencilOf(shared);
}
