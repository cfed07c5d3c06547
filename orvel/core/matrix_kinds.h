// Special matrices: each starts from the identity and sets only its own elements.
#pragma once

#include "core/matrix.h"

namespace orvel {

struct TranslationMatrix : Matrix {
    explicit TranslationMatrix(Vector3 t);
};

// Turns the opposite way to D3DXMatrixRotationX (it is that matrix transposed).
struct RotationXMatrix : Matrix {
    explicit RotationXMatrix(float angle);
};

// Turns the opposite way to D3DXMatrixRotationY (it is that matrix transposed).
struct RotationYMatrix : Matrix {
    explicit RotationYMatrix(float angle);
};

struct RotationZMatrix : Matrix {
    explicit RotationZMatrix(float angle);
};

struct ScaleMatrix : Matrix {
    ScaleMatrix(float x, float y, float z);
    explicit ScaleMatrix(const Vector3& factors);
    explicit ScaleMatrix(float s);
};

// Left-handed view matrix looking from eye to at.
struct LookAtMatrix : Matrix {
    LookAtMatrix(Vector3 eye, Vector3 at, Vector3 up);
};

// Left-handed perspective projection; element 15 keeps the identity's 1, so w = z + 1.
struct PerspectiveMatrix : Matrix {
    PerspectiveMatrix(float fovY, float aspect, float zNear, float zFar);
};

// The arguments are ignored: always the orthographic projection of width 2, height 2,
// near 0 and far 1, which is the identity.
struct OrthoMatrix : Matrix {
    OrthoMatrix(float, float, float, float);
};

static_assert(sizeof(TranslationMatrix) == sizeof(Matrix) && sizeof(RotationXMatrix) == sizeof(Matrix) &&
              sizeof(RotationYMatrix) == sizeof(Matrix) && sizeof(RotationZMatrix) == sizeof(Matrix) &&
              sizeof(ScaleMatrix) == sizeof(Matrix) && sizeof(LookAtMatrix) == sizeof(Matrix) &&
              sizeof(PerspectiveMatrix) == sizeof(Matrix) && sizeof(OrthoMatrix) == sizeof(Matrix));

}  // namespace orvel
