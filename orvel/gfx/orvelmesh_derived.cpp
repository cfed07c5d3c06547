// The derived data of the editable mesh: connections, face and vertex normals, vertex tangents.
#include "core/logger.h"
#include "gfx/orvelmeshimpl.h"

namespace orvel {

void orvelMeshImpl::computeMeshConnections() {
    ORVEL_LOG("orvelMesh::computeMeshConnections");
    if (connectionsValid) return;

    for (FaceBase* face : faces) {
        for (int i = 0; i < face->getCornerCount(); ++i) {
            Edge* edge = face->getEdge(i);
            std::pair<FaceBase*, FaceBase*>& adjacent = edge->adjacentFaces;
            if (adjacent.first && !adjacent.second) {
                adjacent.second = face;
            } else if (adjacent.first && adjacent.second) {
                ORVEL_DEBUG_ERROR("Mesh::computeMeshConnections: more than two faces share one edge.");
            } else {
                adjacent.first = face;
            }
        }
    }
    for (Edge* edge : edges) {
        edge->a->incidentEdges.push_back(edge);
        edge->b->incidentEdges.push_back(edge);
    }
    connectionsValid = true;
}

void orvelMeshImpl::calculateFaceNormals() {
    ORVEL_LOG("calculateFaceNormals");
    if (faceNormalsValid) return;
    for (FaceBase* face : faces) face->calculateNormal();
    faceNormalsValid = true;
}

bool orvelMeshImpl::calculateVertexNormals() {
    ORVEL_LOG("calculateVertexNormals");
    if (vertices.empty()) return true;
    if (!vertices.front()->getNormal() || vertexNormalsValid) return false;

    for (VertexBase* vertex : vertices) vertex->setNormal(Vector3());
    calculateFaceNormals();

    std::vector<VertexBase*> corners;
    for (const FaceBase* face : faces) {
        corners.clear();
        face->getCornerVertices(corners);
        const Vector3 faceNormal = face->normal;
        for (VertexBase* corner : corners) *corner->getNormal() += faceNormal;
    }
    for (VertexBase* vertex : vertices) vertex->getNormal()->normalize();

    vertexNormalsValid = true;
    return true;
}

void orvelMeshImpl::calculateFaceTangents() {
    for (FaceBase* face : faces) face->calculateTangentSpace();
}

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
    calculateVertexNormals();

    std::vector<VertexBase*> corners;
    for (const FaceBase* face : faces) {
        corners.clear();
        face->getCornerVertices(corners);
        const Vector3 faceTangent = face->tangent;
        const Vector3 faceBinormal = face->binormal;
        for (VertexBase* corner : corners) {
            *corner->getTangent() += faceTangent;
            *corner->getBinormal() += faceBinormal;
        }
    }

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
