// The GPU side of a mesh: the vertex declaration of its record type, a dynamic vertex buffer and a
// dynamic 32-bit index buffer, drawn as one indexed triangle list. Buffers only ever grow.
#pragma once

#include "gfx/vertexdeclaration.h"

#include <d3d9.h>

#include <vector>

namespace orvel {

class VertexBase;
class Mesh;

template <typename Record>
class D3DMesh {
public:
    // The buffers, once made, hold at least minVertices vertices and 3 * minFaces indices.
    D3DMesh(int minVertices, int minFaces);
    ~D3DMesh();
    D3DMesh(const D3DMesh&) = delete;
    D3DMesh& operator=(const D3DMesh&) = delete;

    // Writes each vertex's data block and the indices; either list may be null.
    void fillFromVertices(std::vector<VertexBase*>* vertices, std::vector<INDEX>* indices);
    // Writes raw records (their positions scaled in place, in the caller's array) and indices.
    void fillFromArrays(Record* vertexData, INDEX* indexData, int vertexAmount, int indexAmount, float scale);
    // Binds the buffers and draws; without both buffers nothing is drawn.
    void draw();
    // The GPU data is not turned back into an editable mesh.
    void makeVertexEdgeFaceMesh(Mesh*, bool, bool) {}

    IDirect3DVertexDeclaration9* d3dVertexDeclaration = nullptr;
    IDirect3DIndexBuffer9* d3dIndexBuffer = nullptr;
    IDirect3DVertexBuffer9* d3dVertexBuffer = nullptr;
    int d3dIndexAmount = 0;
    int d3dVertexAmount = 0;
    int d3dAllocatedIndices = 0;
    int d3dAllocatedVertices = 0;
    int d3dVertexSize = -1;
    IDirect3DDevice9* d3dDevice;  // not reference-counted here
    int minVertices;
    int minFaces;

private:
    // Makes sure the buffers hold the given amounts, replacing a buffer that is too small.
    void allocate(DWORD fvf, int vertexAmount, int indexAmount, int vertexSize);
    // The two line numbers are those its lock and unlock reports name for the calling fill.
    void writeIndices(const INDEX* indices, int indexAmount, int lockLine, int unlockLine);
};

extern template class D3DMesh<VertexData>;
extern template class D3DMesh<SimpleVertexData>;

}  // namespace orvel
