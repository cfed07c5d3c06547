/*
 * Checks Matrix::inverse and OrthoMatrix element by element against the identity. A general matrix
 * times its inverse, in either order, must give the identity within 1e-5. A singular matrix
 * inverts to exactly the identity, and OrthoMatrix yields the identity for any arguments.
 */
#include "core/matrix.h"
#include "core/matrix_kinds.h"

#include <gtest/gtest.h>

using namespace orvel;

namespace {

void expectIdentity(const Matrix& m, float tolerance) {
    const Matrix identity;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], identity.m[i], tolerance) << "element " << i;
}

}  // namespace

TEST(MatrixD3DX, InverseOfAGeneralMatrix) {
    // Rotation, scale, translation and a projective column: every element takes part.
    Matrix m = RotationXMatrix(0.4f) * RotationYMatrix(-1.1f) * ScaleMatrix(2.0f, 0.5f, 3.0f) *
               TranslationMatrix(Vector3(4, -5, 6));
    // The last column is set after the product, so it is no longer (0, 0, 0, 1).
    m._14 = 0.25f;
    m._24 = -0.5f;
    m._34 = 0.125f;
    const Matrix inverse = m.inverse();
    expectIdentity(m * inverse, 1e-5f);
    expectIdentity(inverse * m, 1e-5f);
}

TEST(MatrixD3DX, SingularInverseIsTheIdentity) {
    // A zero y scale makes the determinant 0. The tolerance of 0 demands the exact identity.
    expectIdentity(ScaleMatrix(1.0f, 0.0f, 1.0f).inverse(), 0.0f);
}

TEST(MatrixD3DX, OrthoIgnoresItsArgumentsAndIsTheIdentity) {
    expectIdentity(OrthoMatrix(-1, -1, 1, -1), 0.0f);
    expectIdentity(OrthoMatrix(800, 600, 5, 50), 0.0f);
}
