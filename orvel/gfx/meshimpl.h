// The private record of Mesh: both representations, the sync state and the box cache.
#pragma once

#include "gfx/boundingbox.h"
#include "gfx/d3dmesh.h"
#include "gfx/mesh.h"

#include <vector>

namespace orvel {

class orvelMesh;

struct MeshImpl {
    MeshImpl(Mesh* owner, int maxVert, int maxTri);
    ~MeshImpl();
    MeshImpl(const MeshImpl&) = delete;
    MeshImpl& operator=(const MeshImpl&) = delete;

    // The two conversions the sync state calls for.
    void convertGpuToEditable(Mesh* target);
    void convertEditableToGpu();

    // Hands out the editable lists, moving the sync state as the access asks.
    void access(std::vector<VertexBase*>** vertices, std::vector<Edge*>** edges, std::vector<FaceBase*>** faces,
                bool readOnly);

    void setGpuData(std::vector<VertexBase*>* vertices, std::vector<INDEX>* indices);
    void setData(std::vector<VertexBase*>* vertices, std::vector<Edge*>* edges, std::vector<FaceBase*>* faces);
    void copyFrom(MeshImpl& source);
    void clear();
    orvelMesh* getEditableMesh();
    void calculateNormals();
    void calculateTangents();
    BoundingBox& getBoundingBox();
    void transform(const Matrix& m);
    void upload();
    void render();

    D3DMesh<VertexData>* gpu;
    orvelMesh* editable;
    int maxTri;
    int maxVert;
    Mesh::SyncState syncState = Mesh::Uninitialised;
    BoundingBox box;
    bool boxValid = false;
    bool normalsDisabled = false;
    bool mergeFlag = false;
    Mesh* owner;
};

}  // namespace orvel
