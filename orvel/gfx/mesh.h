// The engine's mesh: a scene-graph node owning an editable vertex/edge/face mesh and GPU buffers,
// with a sync state that records which side holds the current data.
#pragma once

#include "core/matrix.h"
#include "gfx/boundingbox.h"
#include "gfx/inode.h"
#include "gfx/vertexdeclaration.h"

#include <vector>

struct ID3DXMesh;

namespace orvel {

class Bone;
class FaceBase;
class VertexBase;
class orvelMesh;
struct Edge;
struct MeshImpl;

class Mesh : public INode {
public:
    enum SyncState {
        Uninitialised = 0,
        EditableChanged = 1,  // the editable side was set or edited after the GPU side
        GpuDataSet = 2,       // the GPU buffers were filled directly
        InSync = 3,
    };

    // maxVert and maxTri are the smallest buffer sizes.
    Mesh(int maxVert, int maxTri);
    ~Mesh() override;

    // Fills the GPU buffers; the editable side is not touched.
    void setGpuData(std::vector<VertexBase*>* vertices, std::vector<INDEX>* indices);
    void loadFromD3DXMesh(ID3DXMesh* source);
    // Replaces the editable side with copies of the given lists.
    void setData(std::vector<VertexBase*>* vertices, std::vector<Edge*>* edges, std::vector<FaceBase*>* faces);
    void copyFrom(Mesh* source);
    void clear();

    // The editable side's own lists, for reading.
    void getDataPtrReadOnly(std::vector<VertexBase*>*& vertices);
    void getDataPtrReadOnly(std::vector<Edge*>*& edges);
    void getDataPtrReadOnly(std::vector<FaceBase*>*& faces);
    // The editable side's own lists, for editing in place; a null out-pointer is skipped.
    void getDataPtr(std::vector<VertexBase*>*& vertices);
    void getDataPtr(std::vector<Edge*>*& edges);
    void getDataPtr(std::vector<FaceBase*>*& faces);
    void getDataPtr(std::vector<VertexBase*>** vertices, std::vector<Edge*>** edges, std::vector<FaceBase*>** faces);
    orvelMesh* getEditableMesh();

    void calculateNormals();
    void setCalculateNormals(bool calculate);
    void calculateTangents();
    // Cached until the next setGpuData or setData; inverted (10000 above -10000) without vertices.
    BoundingBox& getBoundingBox();
    // Positions as points, normals as directions, on the editable side.
    void transform(const Matrix& m);

    void upload();
    void render();

    void setMergeFlag(bool merge);
    // Appends the bones below this mesh in pre-order, skipping the subtrees of other meshes.
    void collectBones(std::vector<Bone*>& bones);

    SyncState getSyncState() const;

private:
    MeshImpl* impl;
};

}  // namespace orvel
