// The private record of orvelMesh.
#pragma once

#include "gfx/edge.h"
#include "gfx/face.h"
#include "gfx/vertex.h"

#include <vector>

namespace orvel {

class Mesh;

struct orvelMeshImpl {
    // Each flag is true while the derived data it names match the lists: its computation sets it,
    // and setData and writable getData clear it.
    bool vertexNormalsValid = false;
    bool faceNormalsValid = false;
    bool connectionsValid = false;
    bool tangentsValid = false;
    // The record owns every element the three lists point to; clear and the destructor delete
    // them.
    std::vector<VertexBase*> vertices;
    std::vector<Edge*> edges;
    std::vector<FaceBase*> faces;

    ~orvelMeshImpl() { clear(); }

    void setData(std::vector<VertexBase*>* vertices, std::vector<Edge*>* edges, std::vector<FaceBase*>* faces);
    void getData(std::vector<VertexBase*>** vertices, std::vector<Edge*>** edges, std::vector<FaceBase*>** faces,
                 bool readOnly);
    void clear();
    void copy(orvelMeshImpl& other);

    void computeMeshConnections();
    void calculateFaceNormals();
    bool calculateVertexNormals();
    void calculateVertexTangents();
    void calculateFaceTangents();
    void convertToVertexIndexMesh(Mesh* mesh);

private:
    void deleteVertices();
    void deleteEdges();
    void deleteFaces();
};

}  // namespace orvel
