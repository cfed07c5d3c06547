// D3DXMatrixInverse and D3DXMatrixOrthoLH.
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Row-by-column product a × b of two 4 × 4 matrices stored row by row.
D3DXMATRIX product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            p.m[r][c] = 0;
            for (int k = 0; k < 4; ++k) p.m[r][c] += a.m[r][k] * b.m[k][c];
        }
    return p;
}

TEST(Matrix, InverseOfAGeneralMatrixGivesTheIdentity) {
    const D3DXMATRIX m(2, 1, 0, 3, 0, -1, 4, 1, 5, 0, 2, -2, 1, 3, -1, 0.5f);
    D3DXMATRIX inverse;
    float determinant = 0;
    ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), &inverse);
    EXPECT_NEAR(determinant, -192.0f, 1e-3f);
    // Both orders must give the identity. i % 5 == 0 picks the diagonal indices 0, 5, 10 and 15.
    for (const D3DXMATRIX& p : {product(m, inverse), product(inverse, m)})
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(p.m[i / 4][i % 4], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;

    // In place, as the engine may call it.
    D3DXMATRIX same = m;
    // Output and input are the same matrix and no determinant is asked for. The result must still
    // match the separate inverse byte for byte.
    ASSERT_EQ(D3DXMatrixInverse(&same, nullptr, &same), &same);
    EXPECT_EQ(std::memcmp(&same, &inverse, sizeof same), 0);
}

TEST(Matrix, SingularMatrixLeavesTheOutputAlone) {
    const D3DXMATRIX singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 3, 0, 1, 2);  // row 2 = 2 × row 1
    D3DXMATRIX out(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const D3DXMATRIX before = out;
    float determinant = -1;
    // A singular input returns null and leaves the output untouched, but the determinant is still
    // written as zero.
    EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &singular), nullptr);
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
    EXPECT_EQ(determinant, 0.0f);
}

TEST(Matrix, OrthoLHFollowsTheDocumentedFormula) {
    D3DXMATRIX m;
    ASSERT_EQ(D3DXMatrixOrthoLH(&m, 2, 2, 0, 1), &m);
    // Width 2, height 2, near 0 and far 1 give exactly the identity.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i / 4][i % 4], i % 5 == 0 ? 1.0f : 0.0f) << i;

    ASSERT_EQ(D3DXMatrixOrthoLH(&m, 8, 4, 1, 5), &m);
    // For w 8, h 4, zn 1 and zf 5: 2/w = 0.25, 2/h = 0.5, 1/(zf − zn) = 0.25, and zn/(zn − zf) =
    // −0.25 in the last row.
    const D3DXMATRIX expected(0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, -0.25f, 1);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i / 4][i % 4], expected.m[i / 4][i % 4]) << i;
}

}  // namespace
