// Resource creation: textures, surfaces, buffers, declarations.
#include "buffers.h"
#include <services/call_text.h>
#include "device.h"
#include "surface.h"
#include "texture.h"
#include "vertex_declaration.h"

#include <new>

namespace d3d9gl {

// The output is nulled first, so any failure leaves it null, and Texture::create's result is
// returned as is. The function-try-block turns a bad_alloc anywhere in the body into
// E_OUTOFMEMORY; the shared handle is only logged.
HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE* sharedHandle) try {
    LAYER_ENTRY("CreateTexture", "%u, %u, %u, %s, %s, %s, %s, %s", width, height, levels, layer::usageFlags(usage).c_str(),
                layer::formatName(format).c_str(), layer::poolName(pool).c_str(), layer::pointerText(texture), layer::pointerText(sharedHandle));
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    makeCurrent();
    Texture* created = nullptr;
    const HRESULT hr = Texture::create(*this, width, height, levels, usage, format, pool, &created);
    if (SUCCEEDED(hr)) *texture = created;
    return hr;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                          DWORD multisampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                          HANDLE* sharedHandle) try {
    LAYER_ENTRY("CreateDepthStencilSurface", "%u, %u, %s, %d, %u, %d, %s, %s", width, height,
                layer::formatName(format).c_str(), int(multiSample), multisampleQuality, discard, layer::pointerText(surface),
                layer::pointerText(sharedHandle));
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const FormatInfo* info = findFormat(format);
    // Only known depth-stencil formats with a nonzero size are accepted; the multisample arguments
    // and the shared handle are only logged.
    if (info == nullptr || !info->depthStencil || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    makeCurrent();
    if (!withinTextureLimit(width, height)) return D3DERR_INVALIDCALL;
    std::unique_ptr<Image> image(Image::withOwnTexture(*info, width, height));
    // A null image means the GL texture could not be made, which is reported as out of video
    // memory.
    if (image == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    *surface = new Surface(*this, std::move(image), D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, 1);
    return D3D_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE* sharedHandle) try {
    LAYER_ENTRY("CreateOffscreenPlainSurface", "%u, %u, %s, %s, %s, %s", width, height, layer::formatName(format).c_str(),
                layer::poolName(pool).c_str(), layer::pointerText(surface), layer::pointerText(sharedHandle));
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const FormatInfo* info = findFormat(format);
    // Depth-stencil formats are refused here; CreateDepthStencilSurface is the path for those.
    if (info == nullptr || info->depthStencil || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    makeCurrent();
    if (!withinTextureLimit(width, height)) return D3DERR_INVALIDCALL;
    // System memory stays on the CPU; other pools get a GL image (ColorFill works on those).
    std::unique_ptr<Image> image(pool == D3DPOOL_SYSTEMMEM || pool == D3DPOOL_SCRATCH
                                     ? new Image(*info, width, height, 0, 0, nullptr, true)
                                     : Image::withOwnTexture(*info, width, height));
    if (image == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    *surface = new Surface(*this, std::move(image), 0, pool, 1);
    return D3D_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** vertexBuffer, HANDLE* sharedHandle) try {
    LAYER_ENTRY("CreateVertexBuffer", "%u, %s, %s, %s, %s, %s", length, layer::usageFlags(usage).c_str(),
                layer::fvfFlags(fvf).c_str(), layer::poolName(pool).c_str(), layer::pointerText(vertexBuffer), layer::pointerText(sharedHandle));
    if (vertexBuffer == nullptr) return D3DERR_INVALIDCALL;
    *vertexBuffer = nullptr;
    // Only a zero length is rejected; usage, FVF and pool go to the buffer unchecked.
    if (length == 0) return D3DERR_INVALIDCALL;
    makeCurrent();
    *vertexBuffer = new VertexBuffer(*this, length, usage, fvf, pool);
    return D3D_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** indexBuffer, HANDLE* sharedHandle) try {
    LAYER_ENTRY("CreateIndexBuffer", "%u, %s, %s, %s, %s, %s", length, layer::usageFlags(usage).c_str(),
                layer::formatName(format).c_str(), layer::poolName(pool).c_str(), layer::pointerText(indexBuffer),
                layer::pointerText(sharedHandle));
    if (indexBuffer == nullptr) return D3DERR_INVALIDCALL;
    *indexBuffer = nullptr;
    // Only 16- and 32-bit index formats are accepted, and the index size used by
    // DrawIndexedPrimitive comes from this buffer.
    if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
    makeCurrent();
    *indexBuffer = new IndexBuffer(*this, length, usage, format, pool);
    return D3D_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// When create rejects the elements it returns null, so the output stays null and the call reports
// INVALIDCALL.
HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration) try {
    LAYER_ENTRY("CreateVertexDeclaration", "%s, %s", layer::pointerText(elements), layer::pointerText(declaration));
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = VertexDeclaration::create(*this, elements, 1);
    return *declaration != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

}  // namespace d3d9gl
