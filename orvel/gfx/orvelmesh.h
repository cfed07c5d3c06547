// The editable mesh: owned lists of vertices, edges and faces, and the derived data computed on request
// (face and vertex normals, connections, vertex tangents), each remembered by a flag while current.
#pragma once

#include <vector>

namespace orvel {

class VertexBase;
struct Edge;
class FaceBase;
class Mesh;
struct orvelMeshImpl;

class orvelMesh {
public:
    orvelMesh();
    ~orvelMesh();
    orvelMesh(const orvelMesh&) = delete;
    orvelMesh& operator=(const orvelMesh&) = delete;

    // Replaces each given list with copies of the caller's elements, their links redirected to the copies.
    void setData(std::vector<VertexBase*>* vertices, std::vector<Edge*>* edges, std::vector<FaceBase*>* faces);
    // Hands out this mesh's own lists; unless readOnly, the derived data they feed become stale.
    void getData(std::vector<VertexBase*>** vertices, std::vector<Edge*>** edges, std::vector<FaceBase*>** faces,
                 bool readOnly);
    // Deletes every element; the flags stay.
    void clear();
    // Makes this mesh a deep copy of other; the flags stay.
    void copy(orvelMesh& other);

    // Fills the edges' adjacent faces and the vertices' incident edges.
    void computeMeshConnections();
    void calculateFaceNormals();
    // True when it computed them (or there are no vertices), false when it did nothing.
    bool calculateVertexNormals();
    void calculateVertexTangents();
    // The GPU side keeps what was written to it: only logs.
    void convertToVertexIndexMesh(Mesh* mesh);

private:
    orvelMeshImpl* impl;
};

}  // namespace orvel
