/*
 * Keeps the editable mesh's elements and copies them in. orvelMesh forwards each call to its
 * orvelMeshImpl record, which owns the vertex, edge and face lists and four flags for derived
 * data. setData and copy clone the elements in the order vertices, edges, faces. Each source
 * pointer is mapped to its clone, so edge ends and face edges can be redirected to the new
 * elements; adjacency links start empty, for computeMeshConnections to fill. Each list that
 * setData replaces, or that getData hands out writable, clears the flags of the data derived from
 * it.
 */
#include "gfx/orvelmesh.h"

#include "core/logger.h"
#include "gfx/meshreports.h"
#include "gfx/orvelmeshimpl.h"

#include <unordered_map>

namespace orvel {

namespace {

// Copies start unconnected: computeMeshConnections fills them for their own mesh.
VertexBase* cloneUnconnected(const VertexBase& vertex) {
    VertexBase* copy = vertex.clone();
    copy->incidentEdges.clear();
    return copy;
}

Edge* copyUnconnected(const Edge& edge) {
    // The copy still carries the source's a and b; each caller redirects them through its vertex
    // map.
    Edge* copy = new Edge(edge);
    copy->adjacentFaces = {nullptr, nullptr};
    return copy;
}

// A key not in the map, null included, gives null instead of inserting an entry as operator[]
// would.
template <typename Key>
Key* lookUp(const std::unordered_map<const Key*, Key*>& map, const Key* key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

// ---- orvelMesh forwards to its record ----

orvelMesh::orvelMesh() : impl(new orvelMeshImpl()) {}

// The record's destructor clears once more, on lists already empty, so nothing is deleted twice.
orvelMesh::~orvelMesh() {
    impl->clear();
    delete impl;
}

void orvelMesh::setData(std::vector<VertexBase*>* vertices, std::vector<Edge*>* edges,
                        std::vector<FaceBase*>* faces) {
    impl->setData(vertices, edges, faces);
}

void orvelMesh::getData(std::vector<VertexBase*>** vertices, std::vector<Edge*>** edges,
                        std::vector<FaceBase*>** faces, bool readOnly) {
    impl->getData(vertices, edges, faces, readOnly);
}

void orvelMesh::clear() { impl->clear(); }
void orvelMesh::copy(orvelMesh& other) { impl->copy(*other.impl); }
void orvelMesh::computeMeshConnections() { impl->computeMeshConnections(); }
void orvelMesh::calculateFaceNormals() { impl->calculateFaceNormals(); }
bool orvelMesh::calculateVertexNormals() { return impl->calculateVertexNormals(); }
void orvelMesh::calculateVertexTangents() { impl->calculateVertexTangents(); }
void orvelMesh::convertToVertexIndexMesh(Mesh* mesh) { impl->convertToVertexIndexMesh(mesh); }

// ---- The record ----

void orvelMeshImpl::deleteVertices() {
    for (VertexBase* vertex : this->vertices) delete vertex;
    this->vertices.clear();
}

void orvelMeshImpl::deleteEdges() {
    for (Edge* edge : this->edges) delete edge;
    this->edges.clear();
}

void orvelMeshImpl::deleteFaces() {
    for (FaceBase* face : this->faces) delete face;
    this->faces.clear();
}

void orvelMeshImpl::clear() {
    deleteVertices();
    deleteEdges();
    deleteFaces();
}

void orvelMeshImpl::setData(std::vector<VertexBase*>* vertices, std::vector<Edge*>* edges,
                            std::vector<FaceBase*>* faces) {
    // Links can only be redirected to elements copied in this same call, since both maps start
    // empty; e.g. edges given without vertices are reported here and again for each edge, and are
    // left with null ends.
    MESH_CHECK_AT(ORVELMESH_SOURCE, 50, !(edges && !vertices));
    MESH_CHECK_AT(ORVELMESH_SOURCE, 51, !(faces && !edges ));

    std::unordered_map<const VertexBase*, VertexBase*> vertexMap;
    std::unordered_map<const Edge*, Edge*> edgeMap;

    if (vertices) {
        vertexNormalsValid = faceNormalsValid = tangentsValid = false;
        deleteVertices();
        // Kept edges and faces would point at the deleted vertices.
        if (!edges) deleteEdges();
        // So with vertices given, old edges and faces never survive: vertices alone drop both,
        // with edges the faces go in the step below, and with all three everything is replaced.
        if (!edges && !faces) deleteFaces();
        this->vertices.reserve(vertices->size());
        vertexMap.reserve(vertices->size());
        for (const VertexBase* given : *vertices) {
            VertexBase* copy = cloneUnconnected(*given);
            this->vertices.push_back(copy);
            // Keyed by the caller's pointer, which is how the given edges name their ends.
            vertexMap[given] = copy;
        }
    }

    if (edges) {
        vertexNormalsValid = faceNormalsValid = connectionsValid = tangentsValid = false;
        deleteEdges();
        // Kept faces would point at the deleted edges.
        if (!faces) deleteFaces();
        this->edges.reserve(edges->size());
        edgeMap.reserve(edges->size());
        for (const Edge* given : *edges) {
            Edge* currEdge = copyUnconnected(*given);
            currEdge->a = lookUp(vertexMap, given->a);
            currEdge->b = lookUp(vertexMap, given->b);
            this->edges.push_back(currEdge);
            edgeMap[given] = currEdge;
            // Checked after storing: a bad edge stays in the list with null ends, which the
            // derived computations skip.
            MESH_CHECK_AT(ORVELMESH_SOURCE, 94, (currEdge->a && currEdge->b) || !"Invalid vertex pointer(s) in edge struct!");
        }
    }

    if (faces) {
        vertexNormalsValid = faceNormalsValid = connectionsValid = tangentsValid = false;
        deleteFaces();
        this->faces.reserve(faces->size());
        for (const FaceBase* given : *faces) {
            // Until setEdge below, the copy's corners point at the caller's edges; an edge not
            // given in this call becomes null.
            FaceBase* copy = given->clone();
            this->faces.push_back(copy);
            for (int k = 0; k < given->getCornerCount(); ++k) {
                const Edge* currEdge = given->getEdge(k);
                Edge* newEdge = lookUp(edgeMap, currEdge);
                copy->setEdge(k, newEdge);
                MESH_CHECK_AT(ORVELMESH_SOURCE, 121, (currEdge != NULL && newEdge != NULL) || !"Invalid edge pointer(s) in face struct!");
            }
        }
    }
}

void orvelMeshImpl::getData(std::vector<VertexBase*>** vertices, std::vector<Edge*>** edges,
                            std::vector<FaceBase*>** faces, bool readOnly) {
    // Each non-null out pointer receives the address of this record's own list, not a copy.
    // Writable vertices stale the normals and tangents but keep connectionsValid, while writable
    // edges or faces also stale the connections; e.g. getData(&v, nullptr, nullptr, false) leaves
    // connectionsValid as it was.
    if (vertices) {
        *vertices = &this->vertices;
        if (!readOnly) vertexNormalsValid = faceNormalsValid = tangentsValid = false;
    }
    if (edges) {
        *edges = &this->edges;
        if (!readOnly) vertexNormalsValid = faceNormalsValid = connectionsValid = tangentsValid = false;
    }
    if (faces) {
        *faces = &this->faces;
        if (!readOnly) vertexNormalsValid = faceNormalsValid = connectionsValid = tangentsValid = false;
    }
}

void orvelMeshImpl::copy(orvelMeshImpl& other) {
    ORVEL_LOG("orvelMesh::copy");
    if (&other == this) return;  // a mesh is already a copy of itself

    std::vector<VertexBase*>* sourceVertices;
    std::vector<Edge*>* sourceEdges;
    std::vector<FaceBase*>* sourceFaces;
    // readOnly keeps other's flags as they were.
    other.getData(&sourceVertices, &sourceEdges, &sourceFaces, true);
    // Were other this mesh, this clear would empty the lists just fetched; the test above rules
    // that out.
    clear();
    // Counts kept for the final check.
    const size_t origVert = sourceVertices->size();
    const size_t origEdge = sourceEdges->size();
    const size_t origFace = sourceFaces->size();

    std::unordered_map<const VertexBase*, VertexBase*> vertexMap;
    vertexMap.reserve(origVert);
    this->vertices.reserve(origVert);
    for (const VertexBase* source : *sourceVertices) {
        VertexBase* copy = cloneUnconnected(*source);
        vertexMap[source] = copy;
        this->vertices.push_back(copy);
    }

    std::unordered_map<const Edge*, Edge*> edgeMap;
    edgeMap.reserve(origEdge);
    this->edges.reserve(origEdge);
    for (const Edge* source : *sourceEdges) {
        Edge* nedge = copyUnconnected(*source);
        nedge->a = lookUp(vertexMap, source->a);
        nedge->b = lookUp(vertexMap, source->b);
        MESH_CHECK_AT(ORVELMESH_SOURCE, 396, nedge->a && nedge->b);
        edgeMap[source] = nedge;
        this->edges.push_back(nedge);
    }

    this->faces.reserve(origFace);
    for (const FaceBase* source : *sourceFaces) {
        FaceBase* nface = source->clone();
        for (int l = 0; l < source->getCornerCount(); ++l) {
            nface->setEdge(l, lookUp(edgeMap, source->getEdge(l)));
            MESH_CHECK_AT(ORVELMESH_SOURCE, 406, nface->getEdge( l ));
        }
        this->faces.push_back(nface);
    }

    // Each loop pushes exactly one copy per source element.
    MESH_CHECK_AT(ORVELMESH_SOURCE, 412, this->vertices.size() == origVert && this->edges.size() == origEdge && this->faces.size() == origFace);
}

void orvelMeshImpl::convertToVertexIndexMesh(Mesh*) { ORVEL_LOG("convertToVertexIndexMesh"); }

}  // namespace orvel
