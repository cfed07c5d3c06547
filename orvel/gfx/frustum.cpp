/*
 * Tests points and spheres against the six planes; boxes are not tested.
 */
#include "gfx/frustum.h"

namespace orvel {

bool Frustum::containsPoint(const Vector3& p) const {
    bool inside = true;
    for (const Plane& plane : planes) {
        inside = plane.isInFront(p) && inside;
    }
    return inside;
}

bool Frustum::containsSphere(float x, float y, float z, float radius) const {
    const Vector3 centre(x, y, z);
    for (const Plane& plane : planes) {
        // The centre's plane value must reach the radius. With normal (0,0,1), d 0, centre z 0.5
        // and radius 1, 0.5 < 1, so the sphere counts as outside.
        if (centre.dot(plane.getNormal()) + plane.d < radius) {
            return false;
        }
    }
    return true;
}

bool Frustum::intersectsBox(const BoundingBox&) const { return true; }

}  // namespace orvel
