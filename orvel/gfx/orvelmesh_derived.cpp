// The derived data of the editable mesh: connections, face and vertex normals, vertex tangents.
#include "core/logger.h"
#include "gfx/meshreports.h"
#include "gfx/orvelmeshimpl.h"

namespace orvel {

namespace {

// Reported bad setData input leaves links null; the computations pass over what they cannot follow.
bool hasBothEnds(const Edge* edge) { return edge && edge->a && edge->b; }

// One bad corner excludes the whole face, so no computation counts a face for only some of its
// corners.
bool hasAllCorners(const FaceBase* face) {
    for (int i = 0; i < face->getCornerCount(); ++i) {
        if (!hasBothEnds(face->getEdge(i))) return false;
    }
    return true;
}

// Calls visit(face, corner) for each corner of each face whose links are whole, in order.
template <typename Visit>
void forEachCorner(const std::vector<FaceBase*>& faces, Visit visit) {
    // One buffer for all faces, emptied before each face so only that face's corners are visited.
    std::vector<VertexBase*> corners;
    for (const FaceBase* face : faces) {
        if (!hasAllCorners(face)) continue;
        corners.clear();
        face->getCornerVertices(corners);
        for (VertexBase* corner : corners) visit(*face, *corner);
    }
}

}  // namespace

// Fills each edge's two face slots in face order and appends each whole edge to both its end
// vertices' incidence lists, adding to whatever links are already there; e.g. a third face on one
// edge is reported and not stored.
void orvelMeshImpl::computeMeshConnections() {
    ORVEL_LOG("orvelMesh::computeMeshConnections");
    if (connectionsValid) return;

    for (FaceBase* face : faces) {
        if (!hasAllCorners(face)) continue;
        for (int i = 0; i < face->getCornerCount(); ++i) {
            Edge* edge = face->getEdge(i);
            std::pair<FaceBase*, FaceBase*>& adjacent = edge->adjacentFaces;
            if (adjacent.first && !adjacent.second) {
                adjacent.second = face;
            } else if (adjacent.first && adjacent.second) {
                ORVEL_DEBUG_ERROR_AT(ORVELMESH_SOURCE, 433,
                                     "Mesh::computeMeshConnections: more than two faces share one edge.");
            } else {
                adjacent.first = face;
            }
        }
    }
    for (Edge* edge : edges) {
        if (!hasBothEnds(edge)) continue;
        edge->a->incidentEdges.push_back(edge);
        edge->b->incidentEdges.push_back(edge);
    }
    connectionsValid = true;
}

void orvelMeshImpl::calculateFaceNormals() {
    ORVEL_LOG("calculateFaceNormals");
    if (faceNormalsValid) return;
    for (FaceBase* face : faces) {
        if (hasAllCorners(face)) face->calculateNormal();
    }
    faceNormalsValid = true;
}

// Each vertex normal becomes the normalized sum of the normals of the whole faces around it; e.g.
// faces with normals (0,0,1) and (0,1,0) give (0,0.707,0.707). Only the first vertex is asked
// whether the vertex kind has a normal.
bool orvelMeshImpl::calculateVertexNormals() {
    ORVEL_LOG("calculateVertexNormals");
    if (vertices.empty()) return true;
    if (!vertices.front()->getNormal() || vertexNormalsValid) return false;

    // Zeroed first, since the corner pass below only adds.
    for (VertexBase* vertex : vertices) vertex->setNormal(Vector3());
    calculateFaceNormals();

    forEachCorner(faces, [](const FaceBase& face, VertexBase& corner) { *corner.getNormal() += face.normal; });
    for (VertexBase* vertex : vertices) vertex->getNormal()->normalize();

    vertexNormalsValid = true;
    return true;
}

void orvelMeshImpl::calculateFaceTangents() {
    for (FaceBase* face : faces) {
        if (hasAllCorners(face)) face->calculateTangentSpace();
    }
}

// Sums face tangents and binormals per vertex, then makes each tangent perpendicular to the normal
// and rebuilds the binormal as the normal crossed with the summed tangent, keeping the summed
// binormal's sign. E.g. n=(0,0,1) and t=(1,0,1) give tangent (1,0,0) and c=(0,1,0), and a summed
// binormal of (0,-2,0) turns the binormal into (0,-1,0).
void orvelMeshImpl::calculateVertexTangents() {
    ORVEL_LOG("calculateVertexTangents");
    if (vertices.empty()) return;
    VertexBase* first = vertices.front();
    if (!first->getTangent() || !first->getBinormal() || tangentsValid) return;

    for (VertexBase* vertex : vertices) {
        *vertex->getTangent() = Vector3();
        *vertex->getBinormal() = Vector3();
    }
    calculateFaceTangents();
    // Normals feed the projection below; when a vertex has no normal, its normal counts as zero
    // and its tangent is only normalized.
    calculateVertexNormals();

    forEachCorner(faces, [](const FaceBase& face, VertexBase& corner) {
        *corner.getTangent() += face.tangent;
        *corner.getBinormal() += face.binormal;
    });

    for (VertexBase* vertex : vertices) {
        const Vector3* normal = vertex->getNormal();
        const Vector3 n = normal ? *normal : Vector3();
        const Vector3 t = *vertex->getTangent();
        Vector3& binormal = *vertex->getBinormal();
        *vertex->getTangent() = (t - n * n.dot(t)).normalized();
        const Vector3 c = n.cross(t);
        const float w = c.dot(binormal) < 0.0f ? -1.0f : 1.0f;  // a NaN product counts as +1
        binormal = c * w;
    }
    tangentsValid = true;
}

}  // namespace orvel
