// IDirect3DDevice9 on an OpenGL 4.5 core context. The entry points are spread over
// device_*.cpp by area: frame, states, resources, targets, drawing.
#pragma once

#include "fixed_function.h"
#include "gl_bindings.h"
#include "gl_bridge.h"
#include "gl_context.h"
#include "gl_state.h"
#include "state_record.h"
#include "vertex_layout.h"

#include <layer/com_object.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace d3d9gl {

// Forward declarations; the device stores only pointers to these children.
class Surface;
class Texture;
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;

// applyTargets attaches a texture and assigns a draw buffer for exactly this many colour slots.
constexpr DWORD kRenderTargetCount = 4;

// Constructor and destructor are private: a device comes only from create, which deletes it itself
// when initialise fails.
class Device final : public layer::ComObject<IDirect3DDevice9> {
public:
    // Creates the context, the back buffer and the automatic depth-stencil surface.
    // Writes the presentation values it settled on back into *parameters.
    static HRESULT create(HWND window, D3DPRESENT_PARAMETERS* parameters, Device** device);

    // Frame
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;

    // States
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;

    // Resources
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      DWORD multisampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                      HANDLE* sharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** indexBuffer, HANDLE* sharedHandle) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;

    // Targets and surfaces
    HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** backBufferSurface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** zStencilSurface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* newZStencil) override;
    HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface) override;

    // Vertex input and drawing
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes,
                            UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* indexData) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, INT baseVertexIndex, UINT minVertexIndex,
                                 UINT numVertices, UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexStreamZeroData,
                            UINT vertexStreamZeroStride) override;

    // Layer side
    void makeCurrent() { context_->makeCurrent(); }
    void setShaderBinding(ShaderBinding* binding) { binding_ = ShaderBindingRef(binding); }
    ShaderBinding* shaderBinding() const { return binding_.get(); }
    // Dereferences unconditionally; valid once initialise has created the bindings.
    GlBindings& glBindings() const { return *glBindings_; }
    Surface& backBuffer() const { return *backBuffer_; }
    bool inScene() const { return inScene_; }
    // Returns null for a stream number past the 16 slots instead of indexing out of range.
    IDirect3DVertexBuffer9* streamSource(UINT stream) const;

private:
    // One SetStreamSource slot; a non-null buffer is held through a binding that the destructor
    // drops.
    struct Stream {
        VertexBuffer* buffer = nullptr;
        UINT offset = 0;
        UINT stride = 0;
    };

    Device() = default;
    ~Device() override;
    HRESULT initialise(HWND window, D3DPRESENT_PARAMETERS* parameters);

    void setFullViewport();
    void applyTargets();
    void applyViewport();
    void applyTextures();
    // Attribute formats (when they differ from the vertex array's), vertex and index buffers;
    // a user-pointer draw binds stream 0 itself.
    void applyVertexInput(const VertexLayout& layout, bool userStream0);
    void markTargetsWritten();
    const VertexLayout* currentLayout() const;
    // Brings every piece of GL state up to date for a draw; D3DERR_INVALIDCALL when the
    // vertex input cannot be fed. userStream0: stream 0 comes from DrawPrimitiveUP.
    HRESULT prepareDraw(bool userStream0);
    void clearRect(DWORD flags, D3DCOLOR color, float z, DWORD stencil, LONG x, LONG y, LONG w, LONG h);

    // Null until initialise creates it; the destructor uses that to skip all GL teardown.
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlState> glState_;
    std::unique_ptr<GlBindings> glBindings_;
    std::unique_ptr<FixedFunction> fixedFunction_;
    // Holds dirty bits such as kDirtyTargets, kDirtyViewport and kDirtyTextures, which the apply
    // functions clear once GL matches.
    StateRecord record_;

    // Kept alive by its creation binding, whether or not render-target slot 0 still points at it.
    Surface* backBuffer_ = nullptr;
    // Null unless EnableAutoDepthStencil was set at creation.
    Surface* autoDepthStencil_ = nullptr;
    // Slot 0 starts as the back buffer; each non-null slot holds one binding on its surface.
    std::array<Surface*, kRenderTargetCount> renderTargets_{};
    Surface* depthStencil_ = nullptr;
    // setFullViewport sizes it to render target 0 with depth 0 to 1.
    D3DVIEWPORT9 viewport_{};
    bool inScene_ = false;

    // One per sampler unit; a non-null entry holds a binding, and applyTextures binds it to the
    // unit of the same index.
    std::array<Texture*, kSamplerCount> textures_{};
    std::array<Stream, 16> streams_{};
    IndexBuffer* indices_ = nullptr;
    VertexDeclaration* declaration_ = nullptr;
    DWORD fvf_ = 0;
    // Declarations cached per FVF code; each holds a binding until the destructor drops it.
    std::map<DWORD, VertexDeclaration*> fvfDeclarations_;
    unsigned enabledAttributes_ = 0;
    std::vector<VertexAttribute> appliedAttributes_;  // the vertex array's attribute formats

    GLuint framebuffer_ = 0;         // the current render targets
    GLuint presentFramebuffer_ = 0;  // the back buffer, read by Present
    // Bound in initialise and handed to GlBindings; appliedAttributes_ mirrors its attribute
    // formats.
    GLuint vertexArray_ = 0;
    GLuint userBuffer_ = 0;  // DrawPrimitiveUP data
    ShaderBindingRef binding_;
};

// Switches an internal binding: binds the new child before unbinding the old one.
template <class Child>
void rebind(Child*& slot, Child* value) {
    // Binding first keeps a child alive when it replaces itself: with slot == value and one
    // binding, bind gives 2 and unbind 1, while the reverse order could reach 0 and destroy it if
    // the program holds no reference.
    if (value != nullptr) value->bind();
    Child* old = slot;
    slot = value;
    if (old != nullptr) old->unbind();
}

}  // namespace d3d9gl
