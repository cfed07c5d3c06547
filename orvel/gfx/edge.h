// An edge of the editable mesh: two vertex ends and the (at most two) faces that use it.
#pragma once

#include <utility>

namespace orvel {

class VertexBase;
class FaceBase;

struct Edge {
    VertexBase* a;
    VertexBase* b;
    std::pair<FaceBase*, FaceBase*> adjacentFaces{nullptr, nullptr};  // filled first, then second

    Edge(VertexBase* a_, VertexBase* b_) : a(a_), b(b_) {}
    Edge(const Edge&) = default;

    // True when an end of this edge is an end of the other (the same vertex object).
    bool sharesVertex(const Edge& other) const {
        return a == other.a || a == other.b || b == other.a || b == other.b;
    }
};

}  // namespace orvel
