/*
 * Derives a face's corners from its ring of edges, then computes its normal and tangent axes from
 * the first three corners. Corner order depends only on which ends consecutive edges share.
 * Because of this, calculateNormal, calculateTangentSpace and the triangle lists all agree on
 * winding.
 */
#include "gfx/face.h"

#include "gfx/edge.h"
#include "gfx/vertex.h"

namespace orvel {

namespace {

// Corner 0: the end of edge 0 that edge 1 also has (a when neither or both are).
VertexBase* firstCorner(const Edge* first, const Edge* second) {
    const bool aShared = first->a == second->a || first->a == second->b;
    const bool bShared = first->b == second->a || first->b == second->b;
    // With edge 0 = (A,B) and edge 1 = (B,C), only b is shared, so corner 0 is B. The walk then
    // gives C along edge 1 and A along edge 2.
    return (!aShared && bShared) ? first->b : first->a;
}

// The corner after `previous` along `edge`: its other end (b when previous is neither end).
VertexBase* nextCorner(const Edge* edge, const VertexBase* previous) {
    return previous == edge->a ? edge->b : previous == edge->b ? edge->a : edge->b;
}

}  // namespace

void FaceBase::getCornerVertices(std::vector<VertexBase*>& corners) const {
    VertexBase* corner = firstCorner(getEdge(0), getEdge(1));
    corners.push_back(corner);
    for (int i = 1; i < getCornerCount(); ++i) {
        corner = nextCorner(getEdge(i), corner);
        corners.push_back(corner);
    }
}

void FaceBase::firstThreeCorners(VertexBase* corners[3]) const {
    corners[0] = firstCorner(getEdge(0), getEdge(1));
    corners[1] = nextCorner(getEdge(1), corners[0]);
    corners[2] = nextCorner(getEdge(2), corners[1]);
}

void FaceBase::calculateNormal() {
    VertexBase* corners[3];
    firstThreeCorners(corners);
    const Vector3* p0 = corners[0]->getPosition();
    const Vector3* p1 = corners[1]->getPosition();
    const Vector3* p2 = corners[2]->getPosition();
    if (!p0 || !p1 || !p2) return;  // a vertex kind without positions
    // The length of this normal is twice the area of the triangle formed by the first three
    // corners.
    normal = (*p1 - *p0).cross(*p2 - *p0);
}

void FaceBase::calculateTangentSpace() {
    VertexBase* corners[3];
    firstThreeCorners(corners);
    const Vector3* p0 = corners[0]->getPosition();
    const Vector3* p1 = corners[1]->getPosition();
    const Vector3* p2 = corners[2]->getPosition();
    const Vector2* t0 = corners[0]->getUV0();
    const Vector2* t1 = corners[1]->getUV0();
    const Vector2* t2 = corners[2]->getUV0();
    if (!p0 || !p1 || !p2 || !t0 || !t1 || !t2) return;  // a vertex kind without positions or uvs

    const Vector3 e1 = *p1 - *p0;
    const Vector3 e2 = *p2 - *p0;
    const float du1 = t1->x - t0->x, dv1 = t1->y - t0->y;
    const float du2 = t2->x - t0->x, dv2 = t2->y - t0->y;
    // r is twice the signed area of the uv triangle. With uvs (0,0), (1,0) and (0,1), r is 1, the
    // tangent is e1 and the binormal is e2.
    const float r = du1 * dv2 - du2 * dv1;
    if (r == 0.0f) {
        tangent = Vector3();
        binormal = Vector3();
        return;
    }
    tangent = (e1 * dv2 - e2 * dv1) / r;
    binormal = (e2 * du1 - e1 * du2) / r;
}

Edge* FaceBase::findSharedEdge(const FaceBase& other) const {
    for (int i = 0; i < getCornerCount(); ++i) {
        for (int j = 0; j < other.getCornerCount(); ++j) {
            // Edges are compared as objects, so two faces share an edge only when both point at
            // the same Edge, not merely at equal end points.
            if (getEdge(i) == other.getEdge(j)) return getEdge(i);
        }
    }
    return nullptr;
}

void TriFace::appendTriangleCorners(std::vector<VertexBase*>& corners) const { getCornerVertices(corners); }

void QuadFace::appendTriangleCorners(std::vector<VertexBase*>& corners) const {
    std::vector<VertexBase*> c;
    getCornerVertices(c);
    corners.insert(corners.end(), {c[0], c[1], c[2], c[2], c[3], c[0]});
}

}  // namespace orvel
