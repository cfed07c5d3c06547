// Frame calls: scenes, clears, viewport, presentation.
#include <services/call_text.h>
#include "device.h"
#include "formats.h"
#include "surface.h"

#include <algorithm>

namespace d3d9gl {

// The rectangles, override window and dirty region are only logged. The back buffer's size drives
// the present; rebinding framebuffer_ afterwards makes later draws and clears hit the device's own
// framebuffer, and the color mask is re-applied on the next draw.
HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const RGNDATA* dirtyRegion) {
    LAYER_ENTRY("Present", "%s, %s, %s, %s", layer::pointerText(sourceRect), layer::pointerText(destRect),
                layer::pointerText(destWindowOverride), layer::pointerText(dirtyRegion));
    makeCurrent();
    context_->present(presentFramebuffer_, backBuffer_->image().width(), backBuffer_->image().height());
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    record_.markDirty(kDirtyColorMask);
    return D3D_OK;
}

// Scene calls only track nesting: a second BeginScene without an EndScene fails, as does an
// EndScene with no scene open. The draw calls do not check inScene_.
HRESULT Device::BeginScene() {
    LAYER_ENTRY("BeginScene", "%s", "");
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    LAYER_ENTRY("EndScene", "%s", "");
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    LAYER_ENTRY("Clear", "%u, %s, %s, 0x%08X, %g, %u", count, layer::pointerText(rects), layer::clearFlags(flags).c_str(), color, z,
                stencil);
    // Depth or stencil clears need a depth-stencil surface; a positive count needs a rectangle
    // array.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && depthStencil_ == nullptr) return D3DERR_INVALIDCALL;
    if (count > 0 && rects == nullptr) return D3DERR_INVALIDCALL;
    makeCurrent();
    if (record_.dirty() & kDirtyTargets) applyTargets();

    // Clears ignore the write masks and are confined to the viewport (and the rectangles).
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glEnable(GL_SCISSOR_TEST);
    // Out-of-range depths are clamped: 1.5 clears to 1.0.
    const float depth = std::clamp(z, 0.0f, 1.0f);
    const LONG vx = LONG(viewport_.X), vy = LONG(viewport_.Y);
    const LONG vr = vx + LONG(viewport_.Width), vb = vy + LONG(viewport_.Height);
    // With no rectangles, the whole viewport is cleared.
    if (count == 0) {
        clearRect(flags, color, depth, stencil, vx, vy, vr - vx, vb - vy);
    } else {
        for (DWORD i = 0; i < count; ++i) {
            // Each rectangle is cut to the viewport: with a 640x480 viewport at 0,0,
            // (600,400)-(700,500) becomes a 40x80 clear at 600,400. Empty intersections are
            // skipped.
            const LONG x1 = std::max(rects[i].x1, vx), y1 = std::max(rects[i].y1, vy);
            const LONG x2 = std::min(rects[i].x2, vr), y2 = std::min(rects[i].y2, vb);
            if (x2 > x1 && y2 > y1) clearRect(flags, color, depth, stencil, x1, y1, x2 - x1, y2 - y1);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // The masks and scissor changed above are left for the next draw to restore from the record.
    record_.markDirty(kDirtyColorMask | kDirtyDepth);

    // Only the attachments the flags actually cleared are marked as written on the GPU.
    for (DWORD i = 0; i < kRenderTargetCount; ++i)
        if (renderTargets_[i] != nullptr && (flags & D3DCLEAR_TARGET)) renderTargets_[i]->image().gpuWritten();
    if (depthStencil_ != nullptr && (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) depthStencil_->image().gpuWritten();
    return D3D_OK;
}

// The scissor confines every glClearBuffer call. Each bound color target gets a value converted
// for its own format, and depth with stencil is cleared in one call when both are requested.
void Device::clearRect(DWORD flags, D3DCOLOR color, float z, DWORD stencil, LONG x, LONG y, LONG w, LONG h) {
    // Window row y is image row y (upper-left clip origin), so the rectangle needs no flip.
    glScissor(x, y, w, h);
    if (flags & D3DCLEAR_TARGET) {
        for (DWORD i = 0; i < kRenderTargetCount; ++i) {
            if (renderTargets_[i] == nullptr) continue;
            const std::array<float, 4> value = clearValue(renderTargets_[i]->image().format(), color);
            glClearBufferfv(GL_COLOR, GLint(i), value.data());
        }
    }
    const bool depth = (flags & D3DCLEAR_ZBUFFER) != 0, stencilToo = (flags & D3DCLEAR_STENCIL) != 0;
    // Only the low 8 bits of the stencil are used: 0x1FF clears to 0xFF.
    const GLint stencilValue = GLint(stencil & 0xFF);
    if (depth && stencilToo)
        glClearBufferfi(GL_DEPTH_STENCIL, 0, z, stencilValue);
    else if (depth)
        glClearBufferfv(GL_DEPTH, 0, &z);
    else if (stencilToo)
        glClearBufferiv(GL_STENCIL, 0, &stencilValue);
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    LAYER_ENTRY("SetViewport", "%s", layer::pointerText(viewport));
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    const Image& target = renderTargets_[0]->image();
    // The sums are 64-bit so X+Width cannot wrap: X=0xFFFFFFFF with Width=2 would wrap to 1 in 32
    // bits and pass the check.
    if (uint64_t(viewport->X) + viewport->Width > target.width() ||
        uint64_t(viewport->Y) + viewport->Height > target.height())
        return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    record_.markDirty(kDirtyViewport);
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    LAYER_ENTRY("GetViewport", "%s", layer::pointerText(viewport));
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

}  // namespace d3d9gl
