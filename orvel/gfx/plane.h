// A plane a*x + b*y + c*z + d = 0; its normal (a, b, c) need not be of unit length.
#pragma once

#include "core/vector.h"

namespace orvel {

class Plane {
public:
    Plane() = default;
    Plane(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
    // The plane through `point` with `normal`.
    Plane(const Vector3& point, const Vector3& normal);

    Vector3 getNormal() const { return Vector3(a, b, c); }
    // A point of the plane on the first axis the normal does not lie flat to; the origin for a zero normal.
    Vector3 getPoint() const;
    // Strictly on the normal's side.
    bool isInFront(const Vector3& p) const;
    // Signed distance, positive on the normal's side.
    float distance(const Vector3& p) const;

    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

}  // namespace orvel
