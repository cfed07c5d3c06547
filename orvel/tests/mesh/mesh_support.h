// Helpers of the mesh tests: element sets built from positions and triangles, and the log and
// assertion output of a block.
#pragma once

#include "gfx/edge.h"
#include "gfx/face.h"
#include "gfx/vertex.h"

#include <captured_output.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace meshtest {

// Caller-owned elements, as a mesh's setData takes them.
struct Elements {
    std::vector<orvel::VertexBase*> vertices;
    std::vector<orvel::Edge*> edges;
    std::vector<orvel::FaceBase*> faces;

    Elements() = default;
    Elements(const Elements&) = delete;
    Elements& operator=(const Elements&) = delete;
    ~Elements();
};

// One Vertex per position; one TriFace per triangle whose corners, in corner order, are the
// triangle's three indices; edges shared between triangles by their two ends.
void buildTriangles(Elements& out, const std::vector<orvel::Vector3>& positions,
                    const std::vector<std::array<int, 3>>& triangles);

// What a block writes.
using enginetest::Output;
using enginetest::outputOf;

}  // namespace meshtest
