// The 4 x 4 float matrix in Direct3D's layout: row-major, translation in elements 12, 13, 14,
// row vectors multiplied on the left, products in Direct3D order (world * view * projection).
#pragma once

#include "core/vector.h"

#include <type_traits>

namespace orvel {

struct Matrix {
    // One storage, three views: element 4r + c is row r, column c.
    union {
        Vector4 row[4];
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[16];
    };

    // The identity.
    Matrix()
        : m{1.0f, 0.0f, 0.0f, 0.0f,  //
            0.0f, 1.0f, 0.0f, 0.0f,  //
            0.0f, 0.0f, 1.0f, 0.0f,  //
            0.0f, 0.0f, 0.0f, 1.0f} {}

    // this * b: applied to a row vector, this first and b second.
    Matrix operator*(const Matrix& b) const;
    Matrix& operator*=(const Matrix& b);
    Matrix operator*(float s) const;
    Matrix operator-(const Matrix& b) const;
    // The vector as a column: component i = row i . v.
    Vector4 operator*(const Vector4& v) const;
    // The vector as a column point (w = 1, no division): reads column 3, never row 3.
    Vector3 operator*(const Vector3& v) const;

    void setTranslation(const Vector3& t) {
        _41 = t.x;
        _42 = t.y;
        _43 = t.z;
    }
    Vector3 getTranslation() const { return Vector3(_41, _42, _43); }

    // this = this * TranslationMatrix(t), and likewise for the rotations.
    void translate(Vector3 t);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);

    // General inverse through D3DX; a singular matrix gives the identity.
    Matrix inverse() const;
    // Determinant of the upper-left 3 x 3 block.
    float determinant3x3() const;
    Matrix getTransposed() const;
    void transpose();
    // A copy with row 3 set to (0, 0, 0, 1).
    Matrix getRotationPart() const;

    // Logs the four rows, then "---".
    void print() const;
};

// Three rows of four floats, set to the first three rows of the identity.
struct Matrix3x4 {
    float m[12];

    Matrix3x4()
        : m{1.0f, 0.0f, 0.0f, 0.0f,  //
            0.0f, 1.0f, 0.0f, 0.0f,  //
            0.0f, 0.0f, 1.0f, 0.0f} {}
};

// Handed to Direct3D, D3DX and effects unchanged.
static_assert(sizeof(Matrix) == 64 && std::is_standard_layout_v<Matrix> && std::is_trivially_copyable_v<Matrix>);
static_assert(sizeof(Matrix3x4) == 48 && std::is_standard_layout_v<Matrix3x4>);

}  // namespace orvel
