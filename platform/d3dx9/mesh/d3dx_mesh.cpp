/*
 * Implements ID3DXMesh with vertices and indices in device buffers and one attribute per face kept
 * in a vector. create checks the vertex bytes, fills new buffers and groups the attributes into
 * runs of equal consecutive values; DrawSubset binds the layout and both buffers, then draws each
 * run whose attribute matches. LockAttributeBuffer hands out the vector itself and only
 * UnlockAttributeBuffer rebuilds the runs, so attribute changes reach drawing only after the
 * unlock. CloneMesh reads both buffers back, converts the vertices and builds the copy through
 * create.
 */
#include "d3dx_mesh.h"

#include <services/call_text.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace d3dx {

namespace {

// Both buffers go to system memory only when every bit of D3DXMESH_SYSTEMMEM is set; any other
// options give the managed pool.
D3DPOOL poolFor(DWORD options) {
    return (options & D3DXMESH_SYSTEMMEM) == D3DXMESH_SYSTEMMEM ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED;
}

// A declaration holds at most MAXD3DDECLLENGTH elements before its end marker, so that
// GetDeclaration fits its caller's array; nothing past that many is read.
bool withinDeclarationLength(const D3DVERTEXELEMENT9* elements) {
    // Checks indices 0 through MAXD3DDECLLENGTH inclusive: an end marker at index MAXD3DDECLLENGTH
    // still passes, leaving exactly that many elements.
    for (UINT i = 0; i <= MAXD3DDECLLENGTH; ++i)
        if (elements[i].Stream == 0xFF || elements[i].Type == D3DDECLTYPE_UNUSED) return true;
    return false;
}

template <typename Buffer>
void release(Buffer*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

HRESULT Mesh::create(IDirect3DDevice9* device, DWORD options, const Declaration& declaration,
                     const std::vector<uint8_t>& vertices, const std::vector<uint32_t>& indices,
                     const std::vector<DWORD>& attributes, ID3DXMesh** mesh) {
    *mesh = nullptr;
    const UINT stride = vertexSize(declaration);
    // A zero stride is refused before the modulo; with a 32-byte stride, 96 bytes give 3 vertices
    // and 100 bytes fail.
    if (stride == 0 || vertices.size() % stride != 0 || vertices.size() > UINT_MAX) return D3DERR_INVALIDCALL;
    const UINT vertexCount = UINT(vertices.size() / stride);
    const bool wide = (options & D3DXMESH_32BIT) != 0;
    // 16-bit indices reach 0 to 65535, so at most 0x10000 vertices are allowed without
    // D3DXMESH_32BIT.
    if (!wide && vertexCount > 0x10000) return D3DXERR_INVALIDDATA;
    Mesh* made = new Mesh();
    made->device_ = device;
    device->AddRef();
    made->options_ = options;
    made->declaration_ = declaration;
    made->fvf_ = fvfFromDeclaration(declaration);
    made->stride_ = stride;
    made->vertexCount_ = vertexCount;
    made->attributes_ = attributes;
    made->findFaceRuns();

    const UINT vertexBytes = UINT(vertices.size());
    // Bytes per index follow the options: 4 with D3DXMESH_32BIT, else 2.
    const UINT indexBytes = UINT(indices.size()) * (wide ? 4 : 2);
    HRESULT hr = device->CreateVertexBuffer(vertexBytes, 0, made->fvf_, poolFor(options), &made->vertexBuffer_,
                                            nullptr);
    if (SUCCEEDED(hr))
        hr = device->CreateIndexBuffer(indexBytes, 0, wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16, poolFor(options),
                                       &made->indexBuffer_, nullptr);
    void* data = nullptr;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = made->vertexBuffer_->Lock(0, 0, &data, 0))) {
        std::memcpy(data, vertices.data(), vertexBytes);
        made->vertexBuffer_->Unlock();
    }
    if (SUCCEEDED(hr) && SUCCEEDED(hr = made->indexBuffer_->Lock(0, 0, &data, 0))) {
        if (wide) {
            std::memcpy(data, indices.data(), indexBytes);
        } else {
            auto* narrow = static_cast<uint16_t*>(data);
            for (size_t i = 0; i < indices.size(); ++i) narrow[i] = uint16_t(indices[i]);
        }
        made->indexBuffer_->Unlock();
    }
    if (FAILED(hr)) {
        // The destructor is private, so a failed mesh goes through Release; buffers never made are
        // still null and release skips them.
        made->Release();
        return hr;
    }
    *mesh = made;
    return D3D_OK;
}

Mesh::~Mesh() {
    release(vertexDeclaration_);
    release(vertexBuffer_);
    release(indexBuffer_);
    release(device_);
}

void Mesh::findFaceRuns() {
    runs_.clear();
    // Attributes {0, 0, 1, 0} give the runs (0, first 0, count 2), (1, 2, 1) and (0, 3, 1), so
    // subset 0 is drawn by two calls.
    for (UINT face = 0; face < attributes_.size(); ++face) {
        if (!runs_.empty() && runs_.back().attribute == attributes_[face])
            ++runs_.back().faceCount;
        else
            runs_.push_back({attributes_[face], face, 1});
    }
}

HRESULT Mesh::DrawSubset(DWORD attribId) {
    LAYER_ENTRY("DrawSubset", "%u", attribId);
    HRESULT hr = D3D_OK;
    if (fvf_ != 0) {
        hr = device_->SetFVF(fvf_);
    } else {
        // The declaration object is made on the first draw and cached; the stored declaration
        // lacks the end marker, so one is appended for the device.
        if (vertexDeclaration_ == nullptr) {
            std::vector<D3DVERTEXELEMENT9> elements = declaration_;
            elements.push_back(D3DDECL_END());
            hr = device_->CreateVertexDeclaration(elements.data(), &vertexDeclaration_);
        }
        if (SUCCEEDED(hr)) hr = device_->SetVertexDeclaration(vertexDeclaration_);
    }
    if (SUCCEEDED(hr)) hr = device_->SetStreamSource(0, vertexBuffer_, 0, stride_);
    if (SUCCEEDED(hr)) hr = device_->SetIndices(indexBuffer_);
    // Stops at the first failure, including one from binding; when no run has the attribute, the
    // binding result is returned and nothing is drawn.
    for (const FaceRun& run : runs_) {
        if (FAILED(hr)) break;
        if (run.attribute != attribId) continue;
        // A run's first face times three is its start index: a run starting at face 2 begins at
        // index 6 and draws faceCount triangles.
        hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount_, run.firstFace * 3, run.faceCount);
    }
    return hr;
}

HRESULT Mesh::GetDeclaration(D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH]) {
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    std::copy(declaration_.begin(), declaration_.end(), declaration);
    declaration[declaration_.size()] = D3DDECL_END();
    return D3D_OK;
}

HRESULT Mesh::GetDevice(IDirect3DDevice9** device) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Mesh::CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                        ID3DXMesh** cloneMesh) try {
    LAYER_ENTRY("CloneMesh", "%u, %s, %s", options, layer::pointerText(declaration), layer::pointerText(device));
    if (cloneMesh == nullptr) return D3DERR_INVALIDCALL;
    *cloneMesh = nullptr;
    // Length is checked before declarationFrom walks the caller's array, so no more than
    // MAXD3DDECLLENGTH + 1 of its elements are read.
    if (declaration == nullptr || !withinDeclarationLength(declaration)) return D3DERR_INVALIDCALL;
    const Declaration to = declarationFrom(declaration);
    // Only stream-0 elements survive declarationFrom, so a declaration using only other streams
    // ends up empty and is refused.
    if (device == nullptr || to.empty() || vertexSize(to) == 0) return D3DERR_INVALIDCALL;

    void* source = nullptr;
    HRESULT hr = vertexBuffer_->Lock(0, 0, &source, D3DLOCK_READONLY);
    if (FAILED(hr)) return hr;
    const UINT toStride = vertexSize(to);
    std::vector<uint8_t> converted(size_t(toStride) * vertexCount_);
    convertVertices(static_cast<const uint8_t*>(source), declaration_, stride_, converted.data(), to, toStride,
                    vertexCount_);
    vertexBuffer_->Unlock();

    // Three indices per face; 16-bit indices are widened so create can narrow or keep them by the
    // clone's own options.
    std::vector<uint32_t> indices(attributes_.size() * 3);
    if (FAILED(hr = indexBuffer_->Lock(0, 0, &source, D3DLOCK_READONLY))) return hr;
    if (options_ & D3DXMESH_32BIT) {
        std::memcpy(indices.data(), source, indices.size() * 4);
    } else {
        const auto* narrow = static_cast<const uint16_t*>(source);
        std::copy(narrow, narrow + indices.size(), indices.begin());
    }
    indexBuffer_->Unlock();
    // The clone takes the current in-memory attributes, including changes not yet unlocked, and
    // create refuses 16-bit indices when the mesh has more than 0x10000 vertices.
    return create(device, options, to, converted, indices, attributes_, cloneMesh);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT Mesh::GetVertexBuffer(IDirect3DVertexBuffer9** vertexBuffer) {
    if (vertexBuffer == nullptr) return D3DERR_INVALIDCALL;
    vertexBuffer_->AddRef();
    *vertexBuffer = vertexBuffer_;
    return D3D_OK;
}

HRESULT Mesh::GetIndexBuffer(IDirect3DIndexBuffer9** indexBuffer) {
    if (indexBuffer == nullptr) return D3DERR_INVALIDCALL;
    indexBuffer_->AddRef();
    *indexBuffer = indexBuffer_;
    return D3D_OK;
}

HRESULT Mesh::LockVertexBuffer(DWORD flags, LPVOID* data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    return vertexBuffer_->Lock(0, 0, data, flags);
}

HRESULT Mesh::UnlockVertexBuffer() { return vertexBuffer_->Unlock(); }

HRESULT Mesh::LockIndexBuffer(DWORD flags, LPVOID* data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    return indexBuffer_->Lock(0, 0, data, flags);
}

HRESULT Mesh::UnlockIndexBuffer() { return indexBuffer_->Unlock(); }

// Flags are ignored: the pointer is into the attribute vector itself, and writes through it reach
// DrawSubset only after UnlockAttributeBuffer rebuilds the runs.
HRESULT Mesh::LockAttributeBuffer(DWORD /*flags*/, DWORD** data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    *data = attributes_.data();
    return D3D_OK;
}

HRESULT Mesh::UnlockAttributeBuffer() {
    findFaceRuns();
    return D3D_OK;
}

}  // namespace d3dx
