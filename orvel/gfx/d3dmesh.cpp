/*
 * Keeps a mesh's vertex and index data in Direct3D buffers and draws it. A fill sets the stride
 * and amounts and calls allocate to grow the buffers when needed. It then locks each buffer with
 * discard and copies the data in. draw binds both buffers with the record type's declaration and
 * issues one indexed triangle list. Device work is skipped while there is no device.
 */
#include "gfx/d3dmesh.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/meshreports.h"
#include "gfx/vertex.h"

#include <cstring>

namespace orvel {

// The part of a Vertex beyond VertexBase must be exactly one VertexData record, so that block can
// be copied as a whole.
static_assert(sizeof(VertexData) == sizeof(Vertex) - sizeof(VertexBase), "a Vertex's block is one VertexData");

template <typename Record>
D3DMesh<Record>::D3DMesh(int minVertices_, int minFaces_)
    : d3dDevice(ResourceHandler::instance()->getDevice()), minVertices(minVertices_), minFaces(minFaces_) {
    if (!d3dDevice) return;  // made before the device: it never draws
    // The record type makes the element array with new[], and it is needed only until Direct3D has
    // built the declaration from it.
    D3DVERTEXELEMENT9* elements = Record::createDeclaration();
    d3dDevice->CreateVertexDeclaration(elements, &d3dVertexDeclaration);
    delete[] elements;
}

template <typename Record>
D3DMesh<Record>::~D3DMesh() {
    if (d3dIndexBuffer) {
        ORVEL_LOG("Releasing D3D Index Buffer.");
        d3dIndexBuffer->Release();
        d3dIndexBuffer = nullptr;
    }
    if (d3dVertexBuffer) {
        ORVEL_LOG("Releasing D3D Vertex Buffer.");
        d3dVertexBuffer->Release();
        d3dVertexBuffer = nullptr;
    }
    if (d3dVertexDeclaration) d3dVertexDeclaration->Release();
}

template <typename Record>
void D3DMesh<Record>::allocate(DWORD fvf, int vertexAmount, int indexAmount, int vertexSize) {
    // A buffer is remade only when the request exceeds what it holds. With 300 indices allocated,
    // a request for 240 keeps the buffer and one for 400 remakes it. A zero amount never touches
    // its buffer.
    const bool indicesNeeded = indexAmount != 0 && indexAmount > d3dAllocatedIndices;
    const bool verticesNeeded = vertexAmount != 0 && vertexAmount > d3dAllocatedVertices;
    MESH_CHECK_AT(D3DMESH_SOURCE, 41, !vertexAmount || ( vertexAmount && vertexSize ));
    if (!ResourceHandler::instance()->getDevice()) return;  // nothing to make buffers on yet

    if (indicesNeeded) {
        if (d3dIndexBuffer) {
            ORVEL_LOG("Releasing D3D Index Buffer.");
            d3dIndexBuffer->Release();
            d3dIndexBuffer = nullptr;
        }
        int allocateIndices = indexAmount;
        // Small requests are rounded up to the minimum: minFaces 100 and 90 indices gives 300,
        // while 450 indices stays 450.
        if (3 * minFaces >= allocateIndices) allocateIndices = 3 * minFaces;
        ORVEL_LOG("Allocating D3D Index Buffer of size %d.", allocateIndices);
        // A remade buffer starts empty, because the old contents are not carried over. The calling
        // fill writes the data anew.
        SAFE_DX_CALL_AT(D3DMESH_SOURCE, 67, ResourceHandler::instance()->getDevice()->CreateIndexBuffer ( allocateIndices * sizeof(INDEX), D3DUSAGE_DYNAMIC, D3DFMT_INDEX32, D3DPOOL_SYSTEMMEM, &d3dIndexBuffer, NULL ));
        d3dAllocatedIndices = allocateIndices;  // also after a failure: the same amount is not tried again
    }

    if (verticesNeeded) {
        if (d3dVertexBuffer) {
            ORVEL_LOG("Releasing D3D Vertex Buffer.");
            d3dVertexBuffer->Release();
            d3dVertexBuffer = nullptr;
        }
        int allocateVertices = vertexAmount;
        if (minVertices >= allocateVertices) allocateVertices = minVertices;
        ORVEL_LOG("Allocating D3D Vertex Buffer of size %d.", allocateVertices);
        // Both fills pass 0 as the fvf. Drawing relies on the vertex declaration instead.
        SAFE_DX_CALL_AT(D3DMESH_SOURCE, 101, ResourceHandler::instance()->getDevice()->CreateVertexBuffer ( vertexSize * allocateVertices , D3DUSAGE_DYNAMIC, fvf, D3DPOOL_SYSTEMMEM, &d3dVertexBuffer, NULL ));
        d3dAllocatedVertices = allocateVertices;
    }
}

template <typename Record>
void D3DMesh<Record>::writeIndices(const INDEX* indices, int indexAmount, int lockLine, int unlockLine) {
    if (!d3dIndexBuffer || indexAmount <= 0) return;  // nothing to write, or nowhere to write it
    INDEX* vData = nullptr;
    // Only the bytes to be written are locked, starting at offset 0. Discard lets the driver drop
    // the previous contents.
    SAFE_DX_CALL_AT(D3DMESH_SOURCE, lockLine, d3dIndexBuffer->Lock ( 0, sizeof(INDEX) * indexAmount , (LPVOID*)&vData, D3DLOCK_DISCARD ));
    if (!vData) return;  // the lock failed
    std::memcpy(vData, indices, sizeof(INDEX) * indexAmount);
    SAFE_DX_CALL_AT(D3DMESH_SOURCE, unlockLine, d3dIndexBuffer->Unlock());
}

template <typename Record>
void D3DMesh<Record>::fillFromVertices(std::vector<VertexBase*>* vertices, std::vector<INDEX>* indices) {
    // Without vertices the stride stays as it was.
    if (vertices && !vertices->empty()) d3dVertexSize = static_cast<int>(vertices->front()->getDataSize());
    const int vertexAmount = vertices ? static_cast<int>(vertices->size()) : 0;
    const int indexAmount = indices ? static_cast<int>(indices->size()) : 0;
    allocate(0, vertexAmount, indexAmount, d3dVertexSize);

    if (vertices) {
        // The amount is stored even when no buffer was made; draw then returns early on the
        // missing buffer.
        d3dVertexAmount = vertexAmount;
        if (d3dVertexBuffer && vertexAmount > 0) {
            BYTE* vData = nullptr;
            SAFE_DX_CALL_AT(D3DMESH_SOURCE, 171, d3dVertexBuffer->Lock ( 0, d3dVertexAmount*d3dVertexSize, (LPVOID*)&vData, D3DLOCK_DISCARD ));
            if (vData) {
                for (const VertexBase* vertex : *vertices) {
                    vertex->writeData(vData);
                    vData += d3dVertexSize;
                }
                SAFE_DX_CALL_AT(D3DMESH_SOURCE, 197, d3dVertexBuffer->Unlock());
            }
        }
    }
    if (indices) {
        d3dIndexAmount = indexAmount;
        writeIndices(indices->data(), indexAmount, 203, 208);
    }
}

template <typename Record>
void D3DMesh<Record>::fillFromArrays(Record* vertexData, INDEX* indexData, int vertexAmount, int indexAmount,
                                     float scale) {
    // Here the stride is the record size itself, which replaces any stride an earlier
    // fillFromVertices set.
    d3dVertexSize = static_cast<int>(sizeof(Record));
    allocate(0, vertexAmount, indexAmount, d3dVertexSize);

    if (vertexData) {
        d3dVertexAmount = vertexAmount;
        if (d3dVertexBuffer && vertexAmount > 0) {
            BYTE* vData = nullptr;
            SAFE_DX_CALL_AT(D3DMESH_SOURCE, 119, d3dVertexBuffer->Lock ( 0, d3dVertexAmount*d3dVertexSize, (LPVOID*)&vData, D3DLOCK_DISCARD ));
            if (vData) {
                for (int i = 0; i < vertexAmount; ++i) {
                    // Scaling writes back into the caller's array, so two fills from the same
                    // array scale the positions twice.
                    vertexData[i].position *= scale;
                    std::memcpy(vData, &vertexData[i], sizeof(Record));
                    vData += d3dVertexSize;
                }
                SAFE_DX_CALL_AT(D3DMESH_SOURCE, 127, d3dVertexBuffer->Unlock());
            }
        }
    }
    if (indexData) {
        d3dIndexAmount = indexAmount;
        writeIndices(indexData, indexAmount, 133, 138);
    }
}

template <typename Record>
void D3DMesh<Record>::draw() {
    // The indices must form whole triangles: 36 indices give 12 triangles. The vertex amount is
    // passed as the number of vertices they may reach.
    MESH_CHECK_AT(D3DMESH_SOURCE, 506, ( d3dIndexAmount % 3 ) == 0);
    const int polys = d3dIndexAmount / 3;
    const int verts = d3dVertexAmount;
    if (!d3dIndexBuffer || !d3dVertexBuffer || !d3dDevice) return;

    SAFE_DX_CALL_AT(D3DMESH_SOURCE, 512, d3dDevice->SetStreamSource ( 0, d3dVertexBuffer, 0, d3dVertexSize ));
    d3dDevice->SetVertexDeclaration(d3dVertexDeclaration);
    SAFE_DX_CALL_AT(D3DMESH_SOURCE, 517, d3dDevice->SetIndices( d3dIndexBuffer ));
    SAFE_DX_CALL_AT(D3DMESH_SOURCE, 518, d3dDevice->DrawIndexedPrimitive( D3DPT_TRIANGLELIST, 0, 0, verts, 0, polys ));
}

// Only these two record types are built here, matching the extern declarations in the header.
// Another record type needs its own line.
template class D3DMesh<VertexData>;
template class D3DMesh<SimpleVertexData>;

}  // namespace orvel
