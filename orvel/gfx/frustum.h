// The six clipping planes of a camera, normals pointing inwards, not normalised.
#pragma once

#include "core/vector.h"
#include "gfx/boundingbox.h"
#include "gfx/plane.h"

namespace orvel {

class Frustum {
public:
    enum PlaneIndex { Near = 0, Far, Top, Bottom, Left, Right, PlaneCount };

    bool containsPoint(const Vector3& p) const;
    // Whether the sphere lies wholly on the inner side of every plane (touching counts as inside).
    bool containsSphere(float x, float y, float z, float radius) const;
    // Accepts every box: nothing is culled.
    bool intersectsBox(const BoundingBox& box) const;

    Plane planes[PlaneCount];
};

}  // namespace orvel
