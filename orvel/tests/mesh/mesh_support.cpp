/*
 * Builds test elements that the caller owns. buildTriangles adds one vertex for each position and
 * one triangle face for each index triple, and triangles share an edge when they have the same two
 * ends. The destructor deletes every vertex, edge and face.
 */
#include "mesh_support.h"

#include <algorithm>
#include <map>
#include <utility>

namespace meshtest {

Elements::~Elements() {
    for (orvel::VertexBase* v : vertices) delete v;
    for (orvel::Edge* e : edges) delete e;
    for (orvel::FaceBase* f : faces) delete f;
}

void buildTriangles(Elements& out, const std::vector<orvel::Vector3>& positions,
                    const std::vector<std::array<int, 3>>& triangles) {
    const size_t firstVertex = out.vertices.size();
    for (const orvel::Vector3& p : positions) out.vertices.push_back(new orvel::Vertex(p));
    std::map<std::pair<int, int>, orvel::Edge*> edgeOf;
    auto edge = [&](int from, int to) {
        // The key is the sorted index pair, so (a, b) and (b, a) find the same edge. Indices count
        // from the first vertex this call added.
        const auto key = std::minmax(from, to);
        orvel::Edge*& e = edgeOf[key];
        if (!e) {
            e = new orvel::Edge(out.vertices[firstVertex + from], out.vertices[firstVertex + to]);
            out.edges.push_back(e);
        }
        return e;
    };
    // Corner i is shared by ring edges i and i + 1.
    for (const auto& [c0, c1, c2] : triangles) {
        out.faces.push_back(new orvel::TriFace(edge(c2, c0), edge(c0, c1), edge(c1, c2)));
    }
}

}  // namespace meshtest
