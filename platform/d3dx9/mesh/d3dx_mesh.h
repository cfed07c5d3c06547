// ID3DXMesh on device vertex and index buffers, with the face attributes kept in memory.
#pragma once

#include "vertex_format.h"

#include <d3dx9.h>
#include <layer/com_object.h>

#include <cstdint>
#include <vector>

namespace d3dx {

class Mesh final : public layer::ComObject<ID3DXMesh> {
public:
    // The vertices are in `declaration`'s layout (fvf 0 when no FVF code fits it), as many as
    // whole strides fill `vertices`; indices are 16-bit unless options hold D3DXMESH_32BIT.
    // D3DERR_INVALIDCALL when the bytes are not whole vertices; fails when the device cannot make
    // the buffers or 16-bit indices cannot address every vertex.
    static HRESULT create(IDirect3DDevice9* device, DWORD options, const Declaration& declaration,
                          const std::vector<uint8_t>& vertices, const std::vector<uint32_t>& indices,
                          const std::vector<DWORD>& attributes, ID3DXMesh** mesh);

    HRESULT DrawSubset(DWORD attribId) override;
    DWORD GetNumFaces() override { return DWORD(attributes_.size()); }
    DWORD GetNumVertices() override { return vertexCount_; }
    DWORD GetFVF() override { return fvf_; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH]) override;
    DWORD GetNumBytesPerVertex() override { return stride_; }
    DWORD GetOptions() override { return options_; }
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                      ID3DXMesh** cloneMesh) override;
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** vertexBuffer) override;
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** indexBuffer) override;
    HRESULT LockVertexBuffer(DWORD flags, LPVOID* data) override;
    HRESULT UnlockVertexBuffer() override;
    HRESULT LockIndexBuffer(DWORD flags, LPVOID* data) override;
    HRESULT UnlockIndexBuffer() override;
    HRESULT LockAttributeBuffer(DWORD flags, DWORD** data) override;
    HRESULT UnlockAttributeBuffer() override;

private:
    Mesh() = default;
    ~Mesh() override;

    // Consecutive faces with one attribute: what one DrawIndexedPrimitive draws.
    struct FaceRun {
        DWORD attribute;
        UINT firstFace;
        UINT faceCount;
    };
    void findFaceRuns();

    IDirect3DDevice9* device_ = nullptr;
    DWORD options_ = 0;
    DWORD fvf_ = 0;
    Declaration declaration_;
    IDirect3DVertexDeclaration9* vertexDeclaration_ = nullptr;  // made on first draw when fvf_ is 0
    UINT stride_ = 0;
    UINT vertexCount_ = 0;
    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer9* indexBuffer_ = nullptr;
    std::vector<DWORD> attributes_;
    std::vector<FaceRun> runs_;
};

}  // namespace d3dx
