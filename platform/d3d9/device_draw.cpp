// Vertex input and draw calls.
#include "buffers.h"
#include <services/call_text.h>
#include "device.h"
#include "vertex_declaration.h"

namespace d3d9gl {
namespace {

// Turns a primitive type and count into a GL mode and the number of vertices (or indices) the draw
// reads: 4 primitives read 12 in a triangle list, 4+2=6 in a strip or fan, and 5 in a line strip.
// Unknown types return false and leave both outputs unset.
bool glPrimitive(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode, GLsizei* vertices) {
    switch (type) {
        case D3DPT_POINTLIST: *mode = GL_POINTS, *vertices = GLsizei(primitives); return true;
        case D3DPT_LINELIST: *mode = GL_LINES, *vertices = GLsizei(primitives * 2); return true;
        case D3DPT_LINESTRIP: *mode = GL_LINE_STRIP, *vertices = GLsizei(primitives + 1); return true;
        case D3DPT_TRIANGLELIST: *mode = GL_TRIANGLES, *vertices = GLsizei(primitives * 3); return true;
        case D3DPT_TRIANGLESTRIP: *mode = GL_TRIANGLE_STRIP, *vertices = GLsizei(primitives + 2); return true;
        case D3DPT_TRIANGLEFAN: *mode = GL_TRIANGLE_FAN, *vertices = GLsizei(primitives + 2); return true;
        default: return false;
    }
}

}  // namespace

// Setting a declaration directly clears fvf_, so GetFVF then reports 0. Only the dirty flag is set
// here; the GL attribute setup waits for the next draw.
HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    LAYER_ENTRY("SetVertexDeclaration", "%s", layer::pointerText(declaration));
    makeCurrent();
    rebind(declaration_, static_cast<VertexDeclaration*>(declaration));
    fvf_ = 0;
    record_.markDirty(kDirtyVertexInput);
    return D3D_OK;
}

// The caller receives its own reference and must release it; when no declaration is set, the
// output is null and the call still succeeds.
HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    LAYER_ENTRY("GetVertexDeclaration", "%s", layer::pointerText(declaration));
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = declaration_;
    if (declaration_ != nullptr) declaration_->AddRef();
    return D3D_OK;
}

// FVF 0 removes the declaration, after which draws fail in prepareDraw. A nonzero code is looked
// up in fvfDeclarations_ and built on first use, so repeated calls with the same code share one
// declaration object. An invalid code fails before any current state changes.
HRESULT Device::SetFVF(DWORD fvf) {
    LAYER_ENTRY("SetFVF", "%s", layer::fvfFlags(fvf).c_str());
    makeCurrent();
    if (fvf == 0) {
        rebind<VertexDeclaration>(declaration_, nullptr);
        fvf_ = 0;
        record_.markDirty(kDirtyVertexInput);
        return D3D_OK;
    }
    // An FVF code stands for a declaration the device makes once and keeps.
    auto found = fvfDeclarations_.find(fvf);
    if (found == fvfDeclarations_.end()) {
        std::vector<D3DVERTEXELEMENT9> elements;
        if (!elementsFromFvf(fvf, &elements)) return D3DERR_INVALIDCALL;
        VertexDeclaration* declaration = VertexDeclaration::create(*this, elements.data(), 0);
        if (declaration == nullptr) return D3DERR_INVALIDCALL;
        // The cache keeps the declaration so later SetFVF calls with this code skip
        // elementsFromFvf.
        found = fvfDeclarations_.emplace(fvf, declaration).first;
    }
    rebind(declaration_, found->second);
    fvf_ = fvf;
    record_.markDirty(kDirtyVertexInput);
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
    LAYER_ENTRY("GetFVF", "%s", layer::pointerText(fvf));
    if (fvf == nullptr) return D3DERR_INVALIDCALL;
    *fvf = fvf_;
    return D3D_OK;
}

// Stream numbers past the end of streams_ are rejected before anything changes. Buffer, offset and
// stride are only stored here; applyVertexInput binds them at draw time.
HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes,
                                UINT stride) {
    LAYER_ENTRY("SetStreamSource", "%u, %s, %u, %u", streamNumber, layer::pointerText(streamData), offsetInBytes, stride);
    if (streamNumber >= streams_.size()) return D3DERR_INVALIDCALL;
    makeCurrent();
    Stream& stream = streams_[streamNumber];
    rebind(stream.buffer, static_cast<VertexBuffer*>(streamData));
    stream.offset = offsetInBytes;
    stream.stride = stride;
    record_.markDirty(kDirtyVertexInput);
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indexData) {
    LAYER_ENTRY("SetIndices", "%s", layer::pointerText(indexData));
    makeCurrent();
    rebind(indices_, static_cast<IndexBuffer*>(indexData));
    record_.markDirty(kDirtyVertexInput);
    return D3D_OK;
}

// Null when neither a declaration nor an FVF is set; prepareDraw treats that as an invalid draw.
const VertexLayout* Device::currentLayout() const {
    return declaration_ != nullptr ? &declaration_->layout() : nullptr;
}

// Formats and enables are re-sent only when the attribute list differs from the last one applied.
// The enable mask is diffed so that only locations that changed are touched: going from locations
// {0,2} (0b101) to {0,1} (0b011) enables 1, disables 2 and leaves 0 alone.
void Device::applyVertexInput(const VertexLayout& layout, bool userStream0) {
    if (layout.attributes != appliedAttributes_) {
        unsigned enabled = 0;
        for (const VertexAttribute& a : layout.attributes) {
            glVertexArrayAttribFormat(vertexArray_, a.location, a.size, a.type, a.normalized, a.offset);
            glVertexArrayAttribBinding(vertexArray_, a.location, a.stream);
            enabled |= 1u << a.location;
        }
        for (GLuint location = 0; location < GLuint(kAttributeCount); ++location) {
            const unsigned bit = 1u << location;
            if ((enabled & bit) && !(enabledAttributes_ & bit)) glEnableVertexArrayAttrib(vertexArray_, location);
            if (!(enabled & bit) && (enabledAttributes_ & bit)) glDisableVertexArrayAttrib(vertexArray_, location);
        }
        enabledAttributes_ = enabled;
        appliedAttributes_ = layout.attributes;
    }
    // Streams the layout does not read are skipped. For a user-pointer draw, stream 0 is left for
    // DrawPrimitiveUP to bind itself; a stream with no buffer binds name 0.
    for (GLuint s = userStream0 ? 1 : 0; s < streams_.size(); ++s) {
        if ((layout.streamMask & (1u << s)) == 0) continue;
        const Stream& stream = streams_[s];
        glBindings_->bindVertexBuffer(s, stream.buffer ? stream.buffer->glName() : 0, stream.offset,
                                      GLsizei(stream.stride));
    }
    glBindings_->bindElementBuffer(indices_ ? indices_->glName() : 0);
    // Until a Set call marks vertex input dirty again, later draws skip this whole step.
    record_.clearDirty(kDirtyVertexInput);
}

// First checks that every stream the layout reads has a buffer, failing before any GL state is
// touched. Then it flushes state in a fixed order: targets, viewport, record state, textures,
// vertex input, then the shader binding or the fixed-function program.
HRESULT Device::prepareDraw(bool userStream0) {
    const VertexLayout* layout = currentLayout();
    if (layout == nullptr) return D3DERR_INVALIDCALL;
    for (UINT s = 0; s < streams_.size(); ++s) {
        if ((layout->streamMask & (1u << s)) == 0 || (s == 0 && userStream0)) continue;
        if (streams_[s].buffer == nullptr) return D3DERR_INVALIDCALL;
    }
    // A user-pointer draw supplies only stream 0, so any layout that also reads another stream
    // (mask not exactly 1) cannot be served.
    if (userStream0 && layout->streamMask != 1u) return D3DERR_INVALIDCALL;

    if (record_.dirty() & kDirtyTargets) applyTargets();
    if (record_.dirty() & kDirtyViewport) applyViewport();
    glState_->apply(record_);
    applyTextures();
    if (record_.dirty() & kDirtyVertexInput) applyVertexInput(*layout, userStream0);
    // A bound shader binding takes precedence; without one, a fixed-function program that failed
    // to link surfaces as DRIVERINTERNALERROR.
    if (ShaderBinding* binding = binding_.get())
        binding->prepareDraw(*glBindings_);
    else if (!fixedFunction_->prepare(record_, textures_[0] != nullptr, *glBindings_))
        return D3DERR_DRIVERINTERNALERROR;
    markTargetsWritten();
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
    LAYER_ENTRY("DrawPrimitive", "%s, %u, %u", layer::primitiveName(primitiveType).c_str(), startVertex, primitiveCount);
    GLenum mode;
    GLsizei vertices;
    // Invalid primitive types fail even with a zero count; a zero count then succeeds without
    // making the context current.
    if (!glPrimitive(primitiveType, primitiveCount, &mode, &vertices)) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    makeCurrent();
    const HRESULT hr = prepareDraw(false);
    if (FAILED(hr)) return hr;
    glDrawArrays(mode, GLint(startVertex), vertices);
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, INT baseVertexIndex, UINT minVertexIndex,
                                     UINT numVertices, UINT startIndex, UINT primitiveCount) {
    LAYER_ENTRY("DrawIndexedPrimitive", "%s, %d, %u, %u, %u, %u", layer::primitiveName(primitiveType).c_str(),
                baseVertexIndex, minVertexIndex, numVertices, startIndex, primitiveCount);
    GLenum mode;
    GLsizei indices;
    if (!glPrimitive(primitiveType, primitiveCount, &mode, &indices)) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    if (indices_ == nullptr) return D3DERR_INVALIDCALL;
    makeCurrent();
    const HRESULT hr = prepareDraw(false);
    if (FAILED(hr)) return hr;
    const UINT size = indices_->indexSize();
    // The index offset is in bytes: startIndex 10 with 16-bit indices points 20 bytes into the
    // buffer. baseVertexIndex is added to each fetched index.
    glDrawElementsBaseVertex(mode, indices, size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t(startIndex) * size), baseVertexIndex);
    return D3D_OK;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexStreamZeroData,
                                UINT vertexStreamZeroStride) {
    LAYER_ENTRY("DrawPrimitiveUP", "%s, %u, %s, %u", layer::primitiveName(primitiveType).c_str(), primitiveCount,
                layer::pointerText(vertexStreamZeroData), vertexStreamZeroStride);
    GLenum mode;
    GLsizei vertices;
    if (!glPrimitive(primitiveType, primitiveCount, &mode, &vertices)) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    // Null data or zero stride fails before stream 0 is reset; past this point, stream 0 is
    // cleared even if prepareDraw fails.
    if (vertexStreamZeroData == nullptr || vertexStreamZeroStride == 0) return D3DERR_INVALIDCALL;
    makeCurrent();
    // Stream 0 is set to NULL by the call, whatever happens to the draw.
    rebind<VertexBuffer>(streams_[0].buffer, nullptr);
    streams_[0].offset = streams_[0].stride = 0;
    record_.markDirty(kDirtyVertexInput);
    // Passing true keeps applyVertexInput from binding stream 0 over the user buffer bound below.
    const HRESULT hr = prepareDraw(true);
    if (FAILED(hr)) return hr;
    // The data is copied into a fresh buffer store before the call returns.
    glNamedBufferData(userBuffer_, GLsizeiptr(vertices) * vertexStreamZeroStride, vertexStreamZeroData,
                      GL_STREAM_DRAW);
    glBindings_->bindVertexBuffer(0, userBuffer_, 0, GLsizei(vertexStreamZeroStride));
    glDrawArrays(mode, 0, vertices);
    // Marked dirty again so the next ordinary draw rebinds stream 0 from streams_ instead of
    // userBuffer_.
    record_.markDirty(kDirtyVertexInput);
    return D3D_OK;
}

}  // namespace d3d9gl
