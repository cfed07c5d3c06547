/*
 * Plane math on the stored coefficients: the tests measure p relative to getPoint, along the
 * normal.
 */
#include "gfx/plane.h"

namespace orvel {

// d makes the point satisfy the equation; e.g. point (0,0,2) with normal (0,0,1) gives d = -2.
Plane::Plane(const Vector3& point, const Vector3& normal)
    : a(normal.x), b(normal.y), c(normal.z), d(-point.dot(normal)) {}

Vector3 Plane::getPoint() const {
    if (a != 0.0f) {
        return Vector3(-d / a, 0.0f, 0.0f);
    }
    if (b != 0.0f) {
        return Vector3(0.0f, -d / b, 0.0f);
    }
    if (c != 0.0f) {
        return Vector3(0.0f, 0.0f, -d / c);
    }
    return Vector3();
}

bool Plane::isInFront(const Vector3& p) const { return (p - getPoint()).dot(getNormal()) > 0.0f; }

float Plane::distance(const Vector3& p) const { return (p - getPoint()).dot(getNormal().normalized()); }

}  // namespace orvel
