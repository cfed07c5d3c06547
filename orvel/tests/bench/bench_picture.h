// The picture the full-screen benchmarks draw: a default-size target with a colour in it, as a
// post effect would show one. Made on first use; the resource handler owns it.
#pragma once

#include "demo/resourcehandler.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"

namespace orvel {

inline RenderTarget* benchPicture() {
    static RenderTarget* target = nullptr;
    if (!target) {
        target = ResourceHandler::instance()->lockRenderTarget(D3DFMT_A8R8G8B8);
        target->set(0);
        clearBuffers(255, 40, 90, 160);
        target->restore();
    }
    return target;
}

}  // namespace orvel
