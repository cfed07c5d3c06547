/*
 * Loads a D3DX mesh into the GPU side. The source is cloned with 32-bit indices and the engine's
 * vertex declaration, so its buffers can be read directly as VertexData and INDEX arrays. Those
 * arrays are then copied into the GPU mesh.
 */
#include "gfx/mesh.h"

#include "demo/resourcehandler.h"
#include "gfx/meshimpl.h"

#include <d3dx9.h>

namespace orvel {

void Mesh::loadFromD3DXMesh(ID3DXMesh* source) {
    std::vector<VertexBase*>* vertices = nullptr;
    std::vector<Edge*>* edges = nullptr;
    std::vector<FaceBase*>* faces = nullptr;
    // Writable access first moves the sync state to EditableChanged, converting any GPU-only data;
    // a successful read later ends in GpuDataSet.
    getDataPtr(vertices);
    getDataPtr(edges);
    getDataPtr(faces);

    D3DVERTEXELEMENT9* declaration = getVertexDeclaration();
    ID3DXMesh* clone = nullptr;
    source->CloneMesh(D3DXMESH_32BIT, declaration, ResourceHandler::get()->getDevice(), &clone);
    // The delete[] here frees the declaration array from getVertexDeclaration once the clone has
    // been made with it.
    delete[] declaration;
    if (!clone) {
        return;  // nothing to read from: the GPU side stays as it was
    }

    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    clone->GetIndexBuffer(&indexBuffer);
    clone->GetVertexBuffer(&vertexBuffer);
    const int vertexCount = static_cast<int>(clone->GetNumVertices());
    const int faceCount = static_cast<int>(clone->GetNumFaces());

    void* vertexData = nullptr;
    void* indexData = nullptr;
    if (vertexBuffer) vertexBuffer->Lock(0, 0, &vertexData, D3DLOCK_READONLY);
    if (indexBuffer) indexBuffer->Lock(0, 0, &indexData, D3DLOCK_READONLY);
    const bool readable = vertexData && indexData;
    if (readable) {
        // Each face has three indices, so a clone with 12 faces gives 36 indices.
        impl->gpu->fillFromArrays(static_cast<VertexData*>(vertexData), static_cast<INDEX*>(indexData), vertexCount,
                                  3 * faceCount, 1.0f);
    }
    // Whatever was taken is given back, also when the clone could not be read.
    if (indexData) indexBuffer->Unlock();
    if (vertexData) vertexBuffer->Unlock();
    if (indexBuffer) indexBuffer->Release();
    if (vertexBuffer) vertexBuffer->Release();
    clone->Release();
    if (readable) impl->syncState = GpuDataSet;
}

}  // namespace orvel
