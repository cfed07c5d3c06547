/*
 * Builds the device's GL side, tears it down again, and pushes recorded state into GL before a
 * draw. create runs initialise, which validates the formats, creates the context, the
 * fixed-function program, framebuffers, vertex array and upload buffer, then the back buffer and
 * an optional depth surface; on any failure the partly built device is deleted. The apply
 * functions copy current targets, viewport and textures into GL and clear their dirty bits in
 * record_. Teardown drops every binding while the context is current and deletes the context last.
 */
#include "device.h"

#include "buffers.h"
#include "surface.h"
#include "texture.h"
#include "vertex_declaration.h"

#include <gl/gl_debug.h>
#include <layer/report.h>

namespace d3d9gl {

static_assert(kDeviceTextureUnits == int(kSamplerCount), "effect texture units follow the device's");

// On failure the partly built device is deleted and *device is not written.
HRESULT Device::create(HWND window, D3DPRESENT_PARAMETERS* parameters, Device** device) {
    Device* created = new Device;
    const HRESULT hr = created->initialise(window, parameters);
    if (FAILED(hr)) {
        delete created;
        return hr;
    }
    *device = created;
    return D3D_OK;
}

HRESULT Device::initialise(HWND window, D3DPRESENT_PARAMETERS* pp) {
    D3DFORMAT format = pp->BackBufferFormat;
    // Only windowed mode defaults an unknown format; a fullscreen UNKNOWN is refused by the next
    // check.
    if (format == D3DFMT_UNKNOWN && pp->Windowed) format = D3DFMT_X8R8G8B8;
    if (format != D3DFMT_X8R8G8B8 && format != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
    const FormatInfo* depthFormat = findFormat(pp->AutoDepthStencilFormat);
    if (pp->EnableAutoDepthStencil && (depthFormat == nullptr || !depthFormat->depthStencil))
        return D3DERR_INVALIDCALL;

    std::string error;
    context_ = GlContext::create(window, &error);
    if (context_ == nullptr) {
        layer::report("CreateDevice: %s", error.c_str());
        return D3DERR_NOTAVAILABLE;
    }
    gl::installDebugOutput();
    UINT width = pp->BackBufferWidth, height = pp->BackBufferHeight;
    // If either dimension is zero, both are replaced by the context's window size.
    if (width == 0 || height == 0) context_->windowSize(&width, &height);

    fixedFunction_ = std::make_unique<FixedFunction>();
    if (!fixedFunction_->valid()) {
        layer::report("CreateDevice: fixed-function program: %s", fixedFunction_->error().c_str());
        return D3DERR_NOTAVAILABLE;
    }
    glState_ = std::make_unique<GlState>();

    // Direct3D conventions: row 0 of every image is the top row (rendering into images
    // with an upper-left clip origin), clip-space depth from 0 to 1.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glVertexAttrib4f(GLuint(attributeLocation(D3DDECLUSAGE_COLOR, 0)), 1.0f, 1.0f, 1.0f, 1.0f);  // no DIFFUSE: white
    glCreateFramebuffers(1, &framebuffer_);
    glCreateFramebuffers(1, &presentFramebuffer_);
    glCreateVertexArrays(1, &vertexArray_);
    glCreateBuffers(1, &userBuffer_);
    glBindVertexArray(vertexArray_);
    glBindings_ = std::make_unique<GlBindings>(vertexArray_);
    // Each sampler unit gets its GlState sampler object once here; later sampler state lives in
    // those objects.
    for (DWORD unit = 0; unit < kSamplerCount; ++unit) glBindings_->bindSampler(unit, glState_->sampler(unit));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);

    // The back buffer starts with no public reference and one binding, kept through backBuffer_;
    // rebind then adds the slot-0 binding, and the destructor drops both.
    backBuffer_ = new Surface(*this, std::unique_ptr<Image>(Image::withOwnTexture(*findFormat(format), width, height)),
                              D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 0);
    // The present framebuffer keeps the back buffer attached for good, so Present reads it
    // whatever render targets are set.
    glNamedFramebufferTexture(presentFramebuffer_, GL_COLOR_ATTACHMENT0, backBuffer_->image().texture(), 0);
    glNamedFramebufferReadBuffer(presentFramebuffer_, GL_COLOR_ATTACHMENT0);
    rebind(renderTargets_[0], backBuffer_);
    if (pp->EnableAutoDepthStencil) {
        autoDepthStencil_ = new Surface(*this, std::unique_ptr<Image>(Image::withOwnTexture(*depthFormat, width, height)),
                                        D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, 0);
        rebind(depthStencil_, autoDepthStencil_);
    }
    record_.setDefaultDepthEnable(pp->EnableAutoDepthStencil != FALSE);
    setFullViewport();

    // The settled size and format are written back into the caller's parameters, as create
    // promises.
    pp->BackBufferWidth = width;
    pp->BackBufferHeight = height;
    pp->BackBufferFormat = format;
    if (pp->BackBufferCount == 0) pp->BackBufferCount = 1;
    return D3D_OK;
}

Device::~Device() {
    // A null context means initialise stopped before any GL object existed, so there is nothing to
    // release.
    if (context_ == nullptr) return;
    // Current first: dropping a child's last binding can destroy it, and destruction issues GL
    // deletes.
    makeCurrent();
    binding_ = ShaderBindingRef();
    for (Surface*& target : renderTargets_) rebind<Surface>(target, nullptr);
    rebind<Surface>(depthStencil_, nullptr);
    for (Texture*& texture : textures_) rebind<Texture>(texture, nullptr);
    for (Stream& stream : streams_) rebind<VertexBuffer>(stream.buffer, nullptr);
    rebind<IndexBuffer>(indices_, nullptr);
    rebind<VertexDeclaration>(declaration_, nullptr);
    // Cached FVF declarations each hold one binding, dropped here.
    for (auto& [fvf, declaration] : fvfDeclarations_) declaration->unbind();
    // These drop the creation bindings of the two built-in surfaces, separate from the slot
    // bindings released above.
    if (backBuffer_ != nullptr) backBuffer_->unbind();
    if (autoDepthStencil_ != nullptr) autoDepthStencil_->unbind();
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteFramebuffers(1, &presentFramebuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &userBuffer_);
    fixedFunction_.reset();
    glState_.reset();
    // The context goes last, after every GL object made in it has been deleted.
    context_.reset();
}

IDirect3DVertexBuffer9* Device::streamSource(UINT stream) const {
    return stream < streams_.size() ? streams_[stream].buffer : nullptr;
}

void Device::setFullViewport() {
    const Image& target = renderTargets_[0]->image();
    viewport_ = {0, 0, target.width(), target.height(), 0.0f, 1.0f};
    record_.markDirty(kDirtyViewport);
}

// Every call re-attaches all four slots: an empty one gets texture 0 and GL_NONE, so targets 0 and
// 2 give draw buffers ATT0, NONE, ATT2, NONE.
void Device::applyTargets() {
    GLenum drawBuffers[kRenderTargetCount];
    for (DWORD i = 0; i < kRenderTargetCount; ++i) {
        const Surface* target = renderTargets_[i];
        glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0 + i, target ? target->image().texture() : 0,
                                  target ? target->image().level() : 0);
        drawBuffers[i] = target ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    }
    glNamedFramebufferDrawBuffers(framebuffer_, kRenderTargetCount, drawBuffers);
    glNamedFramebufferTexture(framebuffer_, GL_DEPTH_STENCIL_ATTACHMENT,
                              depthStencil_ ? depthStencil_->image().texture() : 0, 0);
    record_.clearDirty(kDirtyTargets);
}

void Device::applyViewport() {
    // With the upper-left clip origin, window row y is image row y: no flip here.
    glViewport(GLint(viewport_.X), GLint(viewport_.Y), GLsizei(viewport_.Width), GLsizei(viewport_.Height));
    glDepthRangef(viewport_.MinZ, viewport_.MaxZ);
    record_.clearDirty(kDirtyViewport);
}

void Device::applyTextures() {
    // Units are rebound only when the dirty bit is set, but prepareForSampling runs for every
    // bound texture on each call.
    if (record_.dirty() & kDirtyTextures) {
        for (DWORD unit = 0; unit < kSamplerCount; ++unit)
            glBindings_->bindTexture(unit, textures_[unit] ? textures_[unit]->glName() : 0);
        record_.clearDirty(kDirtyTextures);
    }
    for (Texture* texture : textures_)
        if (texture != nullptr) texture->prepareForSampling();
}

// Tells each bound colour image and the depth image that the GPU has written it.
void Device::markTargetsWritten() {
    for (Surface* target : renderTargets_)
        if (target != nullptr) target->image().gpuWritten();
    if (depthStencil_ != nullptr) depthStencil_->image().gpuWritten();
}

}  // namespace d3d9gl
