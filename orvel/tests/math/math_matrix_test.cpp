/*
 * Checks Matrix's storage, its factory kinds and its arithmetic. Expected values are written as 16
 * elements in storage order, row by row. Products use row vectors, so the left operand applies
 * first. Matrix times a column vector reads rows, while a row vector times a matrix sums rows.
 */
#include "core/matrix.h"
#include "core/matrix_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace orvel;

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectElements(const Matrix& m, const float (&expected)[16]) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], expected[i]) << "element " << i;
}

// Element i holds i + 1 (so _11 = 1 and _44 = 16), which makes the source of each product term
// readable from its value.
Matrix counting() {
    Matrix m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1);
    return m;
}

}  // namespace

// m, _xy and row alias one another: index 7 = row 1 × 4 + column 3, so it is _24 and also
// row[1].w.
TEST(Matrix, DefaultIsIdentityAndTheThreeViewsShareStorage) {
    Matrix m;
    expectElements(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    m.m[7] = 5.0f;
    EXPECT_EQ(m._24, 5.0f);
    EXPECT_EQ(m.row[1].w, 5.0f);
    m.row[3] = Vector4(7.0f, 8.0f, 9.0f, 1.0f);
    EXPECT_EQ(m.getTranslation(), Vector3(7.0f, 8.0f, 9.0f));
}

// A quarter turn about X takes (0, 1, 0) to (0, 0, -1) when the vector multiplies from the left.
TEST(Matrix, RotationsTurnRowVectorsAsLaidOut) {
    struct Case {
        const char* name;
        Matrix rotation;
        Vector3 in, out;
    };
    const Case cases[] = {
        {"X", RotationXMatrix(kHalfPi), {0, 1, 0}, {0, 0, -1}},
        {"Y", RotationYMatrix(kHalfPi), {1, 0, 0}, {0, 0, 1}},
        {"Z", RotationZMatrix(kHalfPi), {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.in.transform(c.rotation), c.out);
    }
}

TEST(Matrix, ScaleAndTranslationSetOnlyTheirElements) {
    expectElements(ScaleMatrix(2, 3, 4), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    expectElements(ScaleMatrix(Vector3(2, 3, 4)), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    expectElements(ScaleMatrix(5), {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1});
    expectElements(TranslationMatrix(Vector3(7, 8, 9)), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1});
}

// An eye at z = -5 looking at the origin only shifts: row 3 holds (0, 0, 5).
TEST(Matrix, LookAtFromBehindTheOriginIsAShift) {
    const LookAtMatrix view(Vector3(0, 0, -5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    expectElements(view, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1});
}

TEST(Matrix, LookAtPutsTheAxesInColumns) {
    // Looking along +x from (1, 2, 3): view x = -z world, view y = +y, view z = +x.
    const LookAtMatrix view(Vector3(1, 2, 3), Vector3(2, 2, 3), Vector3(0, 1, 0));
    expectElements(view, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, -1, 1});
    expectNear(Vector3(2, 2, 3).transform(view), Vector3(0, 0, 1));
}

TEST(Matrix, PerspectiveKeepsElement15) {
    // With near 1 and far 101: 101 / (101 - 1) = 1.01, and -1 × 101 / 100 = -1.01. _44 remains 1.
    // With aspect 2, _11 is halved to 0.5 and _22 stays 1.
    const PerspectiveMatrix p(kHalfPi, 1.0f, 1.0f, 101.0f);
    expectElements(p, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 1});

    const PerspectiveMatrix wide(kHalfPi, 2.0f, 1.0f, 101.0f);
    EXPECT_FLOAT_EQ(wide._11, 0.5f);
    EXPECT_FLOAT_EQ(wide._22, 1.0f);
}

// Rotating first turns (1, 0, 0) into (0, 1, 0), then the shift gives (10, 1, 0). Shifting first
// gives (11, 0, 0), and the quarter turn then gives (0, 11, 0).
TEST(Matrix, ProductAppliesTheLeftOperandFirst) {
    const Vector3 t(10, 0, 0);
    const Matrix rotateThenMove = RotationZMatrix(kHalfPi) * TranslationMatrix(t);
    const Matrix moveThenRotate = TranslationMatrix(t) * RotationZMatrix(kHalfPi);
    expectNear(Vector3(1, 0, 0).transform(rotateThenMove), Vector3(10, 1, 0), 1e-5f);
    expectNear(Vector3(1, 0, 0).transform(moveThenRotate), Vector3(0, 11, 0), 1e-5f);

    const Matrix twoShifts = TranslationMatrix(Vector3(1, 2, 3)) * TranslationMatrix(Vector3(10, 20, 30));
    EXPECT_EQ(twoShifts.getTranslation(), Vector3(11, 22, 33));

    // The members multiply on the right, in call order.
    Matrix built;
    built.rotateZ(kHalfPi);
    built.translate(t);
    expectElements(built, rotateThenMove.m);
}

// b is half the transpose of counting, with its first element set to -3. Each result element must
// equal the sum over k of a[i][k] × b[k][j].
TEST(Matrix, GeneralProductMatchesTheSumFormula) {
    const Matrix a = counting();
    Matrix b = counting().getTransposed() * 0.5f;
    b.m[0] = -3.0f;
    const Matrix p = a * b;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[4 * i + k] * b.m[4 * k + j];
            EXPECT_FLOAT_EQ(p.m[4 * i + j], sum) << i << "," << j;
        }
    }
    // *= may alias its operand.
    Matrix square = a;
    square *= square;
    expectElements(square, (a * a).m);
}

// The vector is treated as a column with an implicit w of 1, so each result component is a row's
// first three elements plus its fourth. Row 3 is never read. With _14, _24, _34 set to 4, 5, 6: 1
// + 4 = 5, 2 + 5 = 7, 3 + 6 = 9.
TEST(Matrix, ColumnVectorProductsReadRowsNotRowThree) {
    Matrix m = TranslationMatrix(Vector3(100, 200, 300));
    EXPECT_EQ(m * Vector3(1, 2, 3), Vector3(1, 2, 3));  // element 12 never reaches the result

    m._14 = 4.0f;
    m._24 = 5.0f;
    m._34 = 6.0f;
    EXPECT_EQ(m * Vector3(1, 2, 3), Vector3(5, 7, 9));

    const Vector4 v = counting() * Vector4(1, 0, 0, 1);
    EXPECT_FLOAT_EQ(v.x, 1 + 4);
    EXPECT_FLOAT_EQ(v.y, 5 + 8);
    EXPECT_FLOAT_EQ(v.z, 9 + 12);
    EXPECT_FLOAT_EQ(v.w, 13 + 16);
}

TEST(Matrix, RowVector4TimesMatrixUsesEveryRow) {
    // (1, 0, 0, 1) picks row 0 plus row 3: 1 + 13, 2 + 14, and so on.
    const Vector4 v = Vector4(1, 0, 0, 1) * counting();
    EXPECT_FLOAT_EQ(v.x, 1 + 13);
    EXPECT_FLOAT_EQ(v.y, 2 + 14);
    EXPECT_FLOAT_EQ(v.z, 3 + 15);
    EXPECT_FLOAT_EQ(v.w, 4 + 16);
}

// 2 × 12 - 1 × (-1) + 0 = 25. NaN placed in row 3 and column 3 leaves the result unchanged, which
// shows only the 3 × 3 block is read.
TEST(Matrix, Determinant3x3ReadsOnlyTheUpperLeftBlock) {
    Matrix m;
    m._11 = 2, m._12 = 1, m._13 = 0;
    m._21 = 0, m._22 = 3, m._23 = 1;
    m._31 = 1, m._32 = 0, m._33 = 4;
    const float expected = 2 * (3 * 4 - 1 * 0) - 1 * (0 * 4 - 1 * 1) + 0;
    EXPECT_FLOAT_EQ(m.determinant3x3(), expected);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    m._14 = m._24 = m._34 = m._44 = nan;
    m._41 = m._42 = m._43 = nan;
    EXPECT_FLOAT_EQ(m.determinant3x3(), expected);
}

TEST(Matrix, TransposeAndRotationPart) {
    const Matrix a = counting();
    const Matrix t = a.getTransposed();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.m[4 * c + r], a.m[4 * r + c]);
    }
    Matrix inPlace = a;
    inPlace.transpose();
    expectElements(inPlace, t.m);

    // getRotationPart keeps rows 0–2, including their fourth elements (4, 8, 12), and resets row 3
    // to (0, 0, 0, 1).
    expectElements(a.getRotationPart(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1});
    expectElements(a - a, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}
