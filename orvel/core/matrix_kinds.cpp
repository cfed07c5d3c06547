/*
 * Builds the special matrices on top of Matrix's default identity: each constructor writes only
 * the elements its kind needs and leaves every other element as the identity's. There are
 * rotations about each axis, scaling, translation through setTranslation, a left-handed look-at
 * view and a left-handed perspective projection.
 */
#include "core/matrix_kinds.h"

#include <cmath>

namespace orvel {

TranslationMatrix::TranslationMatrix(Vector3 t) { setTranslation(t); }

// Example: an angle of pi/2 gives c = 0 and s = 1, so the row vector (0,1,0) times this matrix
// gives row 2, which is (0,0,-1).
RotationXMatrix::RotationXMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    _22 = c;
    _23 = -s;
    _32 = s;
    _33 = c;
}

RotationYMatrix::RotationYMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    _11 = c;
    _13 = s;
    _31 = -s;
    _33 = c;
}

RotationZMatrix::RotationZMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    _11 = c;
    _12 = s;
    _21 = -s;
    _22 = c;
}

ScaleMatrix::ScaleMatrix(float x, float y, float z) {
    _11 = x;
    _22 = y;
    _33 = z;
}

ScaleMatrix::ScaleMatrix(const Vector3& factors) : ScaleMatrix(factors.x, factors.y, factors.z) {}

ScaleMatrix::ScaleMatrix(float s) : ScaleMatrix(s, s, s) {}

// The three axes become the columns of the rotation part, and row 4 moves the eye to the origin.
// Example: eye (0,0,-5), at the origin and up (0,1,0) give x (1,0,0), y (0,1,0), z (0,0,1) and _43
// = 5. An up parallel to the view gives a zero cross product, which normalize leaves at zero.
LookAtMatrix::LookAtMatrix(Vector3 eye, Vector3 at, Vector3 up) {
    const Vector3 zaxis = (at - eye).normalized();
    const Vector3 xaxis = up.cross(zaxis).normalized();
    const Vector3 yaxis = zaxis.cross(xaxis);
    _11 = xaxis.x;
    _21 = xaxis.y;
    _31 = xaxis.z;
    _12 = yaxis.x;
    _22 = yaxis.y;
    _32 = yaxis.z;
    _13 = zaxis.x;
    _23 = zaxis.y;
    _33 = zaxis.z;
    _41 = -xaxis.dot(eye);
    _42 = -yaxis.dot(eye);
    _43 = -zaxis.dot(eye);
}

// Example: zNear 1 and zFar 101 give _33 = 1.01 and _43 = -1.01, so a point at z = 1 gets a
// transformed z of 0.
PerspectiveMatrix::PerspectiveMatrix(float fovY, float aspect, float zNear, float zFar) {
    const float halfFov = fovY / 2.0f;
    const float yScale = 1.0f / std::tan(halfFov);
    const float xScale = yScale / aspect;
    _11 = xScale;
    _22 = yScale;
    _33 = zFar / (zFar - zNear);
    _34 = 1.0f;
    _43 = -zNear * zFar / (zFar - zNear);
}

}  // namespace orvel
