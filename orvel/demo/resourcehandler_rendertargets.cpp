// The resource handler's render targets and their pool: targets are made once, handed out
// with a lock and taken back with an unlock; the pool only grows.
#include "demo/resourcehandler.h"

#include "core/logger.h"
#include "demo/resourcehandlerimpl.h"
#include "gfx/rendertarget.h"

using orvel::RenderTarget;

RenderTarget* ResourceHandler::lockRenderTarget(D3DFORMAT format) {
    return lockRenderTarget(0, 0, format);
}

RenderTarget* ResourceHandler::lockRenderTarget(int32_t width, int32_t height, D3DFORMAT format) {
    std::vector<RenderTarget*> locked;
    lockPooledRenderTargets(width, height, format, 1, locked);
    // Exactly one target comes back, pooled or new, so front() always has an element.
    return locked.front();
}

void ResourceHandler::lockRenderTargets(int32_t count, std::vector<RenderTarget*>& targets) {
    lockPooledRenderTargets(0, 0, D3DFMT_A8R8G8B8, count, targets);
}

void ResourceHandler::unlockRenderTarget(RenderTarget* target) {
    // Only the pool is searched, so a target that is already free is refused, but any other
    // pointer is pooled.
    for (RenderTarget* free : impl->freeRenderTargets) {
        if (free == target) {
            ORVEL_DEBUG_ERROR("ResourceHandler::unlockRenderTarget - RenderTarget already unlocked.");
            return;
        }
    }
    impl->freeRenderTargets.push_back(target);
}

void ResourceHandler::unlockRenderTargets(const std::vector<RenderTarget*>& targets) {
    for (RenderTarget* target : targets) {
        unlockRenderTarget(target);
    }
}

// Pooled matches first, oldest unlock first, then new targets. A size of 0 is the default size.
void ResourceHandler::lockPooledRenderTargets(int32_t width, int32_t height, D3DFORMAT format, int32_t count,
                                              std::vector<RenderTarget*>& targets) {
    // For example, lockRenderTarget(0, 0, format) on a 1280x720 default viewport looks for
    // 1280x720 targets of that format.
    if (width == 0) {
        width = getDefaultWidth();
    }
    if (height == 0) {
        height = getDefaultHeight();
    }
    // Earlier contents are dropped, so the caller gets exactly count entries when count is
    // positive and none otherwise.
    targets.clear();

    int32_t wanted = count;
    std::list<RenderTarget*>& pool = impl->freeRenderTargets;
    for (auto it = pool.begin(); it != pool.end() && wanted > 0;) {
        RenderTarget* target = *it;
        // Width, height and format must all match; null entries are skipped and stay in the pool.
        if (target && target->getWidth() == width && target->getHeight() == height && target->getFormat() == format) {
            targets.push_back(target);
            // erase returns the next element, so the walk stays valid while it removes.
            it = pool.erase(it);
            --wanted;
        } else {
            ++it;
        }
    }
    // With count 3 and one match in the pool, the scan takes that one and this loop makes two new
    // targets.
    for (; wanted > 0; --wanted) {
        targets.push_back(createRenderTarget(width, height, format));
    }
}

RenderTarget* ResourceHandler::createRenderTarget(int32_t width, int32_t height, D3DFORMAT format) {
    ORVEL_LOG("Creating a render target of size %dx%d.", width, height);
    RenderTarget* target = new RenderTarget(width, height, format);
    // New targets are recorded as owned but not pooled; they enter the pool only when unlocked.
    impl->ownedRenderTargets[target] = true;
    ++impl->renderTargetCount;
    return target;
}

void ResourceHandler::cleanupRenderTargets() {
    ORVEL_LOG("Cleaning up RenderTargets. %d surfaces were allocated.", impl->renderTargetCount);
    for (auto& [target, owned] : impl->ownedRenderTargets) {
        if (owned) {
            delete target;
        }
    }
    impl->ownedRenderTargets.clear();
    // The pool is emptied along with the deletes, so a deleted target can never be handed out
    // again.
    impl->freeRenderTargets.clear();
    impl->renderTargetCount = 0;
}
