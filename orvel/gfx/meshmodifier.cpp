/*
 * Reverses face winding by replacing each face with a clone whose edges run in the opposite order.
 * Edges are relinked to the clone before the old face is deleted.
 */
#include "gfx/meshmodifier.h"

#include "gfx/edge.h"
#include "gfx/face.h"
#include "gfx/mesh.h"

#include <vector>

namespace orvel::meshmodify {

namespace {

// An edge's face links follow the face to its reversed clone.
void relinkFace(Edge* edge, FaceBase* old, FaceBase* clone) {
    if (!edge) return;
    if (edge->adjacentFaces.first == old) edge->adjacentFaces.first = clone;
    if (edge->adjacentFaces.second == old) edge->adjacentFaces.second = clone;
}

}  // namespace

void InvertFaces::apply(Mesh* mesh) {
    std::vector<FaceBase*>* faces = nullptr;
    // Writable access marks the mesh EditableChanged, so the next upload carries the new winding.
    mesh->getDataPtr(faces);
    for (FaceBase*& face : *faces) {
        FaceBase* reversed = face->clone();
        const int corners = face->getCornerCount();
        for (int j = 0; j < corners; ++j) {
            // For a triangle, the new edges 0, 1 and 2 are the old edges 2, 1 and 0.
            reversed->setEdge(j, face->getEdge(corners - 1 - j));
        }
        for (int j = 0; j < corners; ++j) {
            relinkFace(reversed->getEdge(j), face, reversed);
        }
        delete face;
        face = reversed;
    }
}

}  // namespace orvel::meshmodify
