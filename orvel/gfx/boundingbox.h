// An axis-aligned box; an inverted one (minimum above maximum) stands for "nothing inside".
#pragma once

#include "core/vector.h"

namespace orvel {

struct BoundingBox {
    Vector3 min;
    Vector3 max;

    BoundingBox() = default;
    BoundingBox(const Vector3& min_, const Vector3& max_) : min(min_), max(max_) {}
};

}  // namespace orvel
