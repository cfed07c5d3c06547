// Faces of the editable mesh: a closed ring of edges (a triangle or a quad) and the geometry
// it computes from its corners.
#pragma once

#include "core/vector.h"

#include <vector>

namespace orvel {

struct Edge;
class VertexBase;

class FaceBase {
public:
    virtual ~FaceBase() = default;  // a face owns nothing

    virtual int getCornerCount() const = 0;
    virtual FaceBase* clone() const = 0;
    virtual void setEdge(int index, Edge* edge) = 0;
    virtual Edge* getEdge(int index) const = 0;
    // Appends the face's triangles as corner triples.
    virtual void appendTriangleCorners(std::vector<VertexBase*>& corners) const = 0;

    Vector3 getNormal() const { return normal; }
    Vector3 getTangent() const { return tangent; }
    Vector3 getBinormal() const { return binormal; }

    // Appends one corner per edge, in ring order: corner i is the vertex that edge i shares with edge i + 1.
    void getCornerVertices(std::vector<VertexBase*>& corners) const;
    // normal = (p1 - p0) x (p2 - p0) of the first three corners, not normalised.
    void calculateNormal();
    // Texture-space axes from the first three corners' positions and uv0; zero when the uvs are degenerate.
    void calculateTangentSpace();
    // The first edge of this face that is also an edge of other, or null.
    Edge* findSharedEdge(const FaceBase& other) const;

    Vector3 normal;
    Vector3 tangent;
    Vector3 binormal;

private:
    // The first three corners by the same rule, without allocating.
    void firstThreeCorners(VertexBase* corners[3]) const;
};

class TriFace : public FaceBase {
public:
    TriFace(Edge* e0, Edge* e1, Edge* e2) : edges{e0, e1, e2} {}
    TriFace(const TriFace&) = default;

    int getCornerCount() const override { return 3; }
    FaceBase* clone() const override { return new TriFace(*this); }
    void setEdge(int index, Edge* edge) override { edges[index] = edge; }
    Edge* getEdge(int index) const override { return edges[index]; }
    void appendTriangleCorners(std::vector<VertexBase*>& corners) const override;

    Edge* edges[3];
};

class QuadFace : public FaceBase {
public:
    QuadFace(Edge* e0, Edge* e1, Edge* e2, Edge* e3) : edges{e0, e1, e2, e3} {}
    QuadFace(const QuadFace&) = default;

    int getCornerCount() const override { return 4; }
    FaceBase* clone() const override { return new QuadFace(*this); }
    void setEdge(int index, Edge* edge) override { edges[index] = edge; }
    Edge* getEdge(int index) const override { return edges[index]; }
    // Two triangles on the diagonal c0-c2: c0 c1 c2, c2 c3 c0.
    void appendTriangleCorners(std::vector<VertexBase*>& corners) const override;

    Edge* edges[4];
};

}  // namespace orvel
