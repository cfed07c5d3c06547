// An axis-aligned box; an inverted one (minimum above maximum) stands for "nothing inside".
#pragma once

#include "core/vector.h"

namespace orvel {

struct BoundingBox {
    Vector3 min;
    Vector3 max;

    BoundingBox() = default;
    BoundingBox(const Vector3& min_, const Vector3& max_) : min(min_), max(max_) {}

    // Grows the box, axis by axis, to take in `point`.
    void include(const Vector3& point) {
        if (point.x < min.x) min.x = point.x;
        if (point.y < min.y) min.y = point.y;
        if (point.z < min.z) min.z = point.z;
        if (point.x > max.x) max.x = point.x;
        if (point.y > max.y) max.y = point.y;
        if (point.z > max.z) max.z = point.z;
    }
};

}  // namespace orvel
