/*
 * Arithmetic on row-major 4 x 4 float matrices: the product, scaling, subtraction, vector
 * transforms, and translate and rotate helpers that post-multiply by matrices from matrix_kinds.
 * Vector * Matrix treats the vector as a row, reading columns and taking translation from row 3.
 * Matrix * Vector treats it as a column, reading rows and taking translation from column 3.
 */
#include "core/matrix.h"

#include "core/matrix_kinds.h"

namespace orvel {

Matrix Matrix::operator*(const Matrix& b) const {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        const float a0 = m[4 * i], a1 = m[4 * i + 1], a2 = m[4 * i + 2], a3 = m[4 * i + 3];
        for (int j = 0; j < 4; ++j) {
            // Element (i, j) is row i of this dotted with column j of b.
            r.m[4 * i + j] = a0 * b.m[j] + a1 * b.m[4 + j] + a2 * b.m[8 + j] + a3 * b.m[12 + j];
        }
    }
    return r;
}

Matrix& Matrix::operator*=(const Matrix& b) {
    // The product is built in a separate matrix before assignment, so b may be *this itself.
    const Matrix product = *this * b;
    *this = product;
    return *this;
}

Matrix Matrix::operator*(float s) const {
    Matrix r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] * s;
    return r;
}

Matrix Matrix::operator-(const Matrix& b) const {
    Matrix r;
    for (int i = 0; i < 16; ++i) r.m[i] = m[i] - b.m[i];
    return r;
}

Vector4 Matrix::operator*(const Vector4& v) const {
    Vector4 r;
    r.x = row[0].dot(v);
    r.y = row[1].dot(v);
    r.z = row[2].dot(v);
    r.w = row[3].dot(v);
    return r;
}

Vector3 Matrix::operator*(const Vector3& v) const {
    return Vector3(_11 * v.x + _12 * v.y + _13 * v.z + _14,  //
                   _21 * v.x + _22 * v.y + _23 * v.z + _24,  //
                   _31 * v.x + _32 * v.y + _33 * v.z + _34);
}

// Post-multiplying applies the new transform after the existing ones to a row vector.
void Matrix::translate(Vector3 t) { *this *= TranslationMatrix(t); }
void Matrix::rotateX(float angle) { *this *= RotationXMatrix(angle); }
void Matrix::rotateY(float angle) { *this *= RotationYMatrix(angle); }
void Matrix::rotateZ(float angle) { *this *= RotationZMatrix(angle); }

float Matrix::determinant3x3() const {
    // Cofactor expansion along the first row; row 3 and column 3 are ignored.
    return _11 * (_22 * _33 - _23 * _32) + _12 * (_23 * _31 - _21 * _33) + _13 * (_21 * _32 - _22 * _31);
}

Matrix Matrix::getTransposed() const {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        // Element (i, j) goes to (j, i).
        for (int j = 0; j < 4; ++j) r.m[4 * j + i] = m[4 * i + j];
    }
    return r;
}

void Matrix::transpose() { *this = getTransposed(); }

Matrix Matrix::getRotationPart() const {
    Matrix r = *this;
    // Only the translation row is reset; column 3 of rows 0 to 2 is kept.
    r.row[3] = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    return r;
}

Vector3 Vector3::operator*(const Matrix& m) const { return transform(m); }

Vector3 Vector3::transform(const Matrix& m) const {
    // A point with w = 1 and no division by the resulting w.
    return Vector3(x * m._11 + y * m._21 + z * m._31 + m._41,  //
                   x * m._12 + y * m._22 + z * m._32 + m._42,  //
                   x * m._13 + y * m._23 + z * m._33 + m._43);
}

Vector3 Vector3::transformNormal(const Matrix& m) const {
    // A direction: row 3, the translation, is not added.
    return Vector3(x * m._11 + y * m._21 + z * m._31,  //
                   x * m._12 + y * m._22 + z * m._32,  //
                   x * m._13 + y * m._23 + z * m._33);
}

Vector4 Vector4::operator*(const Matrix& m) const {
    return Vector4(x * m._11 + y * m._21 + z * m._31 + w * m._41,  //
                   x * m._12 + y * m._22 + z * m._32 + w * m._42,  //
                   x * m._13 + y * m._23 + z * m._33 + w * m._43,  //
                   x * m._14 + y * m._24 + z * m._34 + w * m._44);
}

}  // namespace orvel
