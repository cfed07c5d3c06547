/*
 * Checks Vector3's normalising, transforms, products, exact equality and constructors. It also
 * checks Vector2::rotate, which returns a turned copy.
 */
#include "core/matrix.h"
#include "core/matrix_kinds.h"
#include "core/vector.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

using namespace orvel;

// A zero vector stays zero rather than being divided by its zero length. (3, 0, 4) has length 5,
// so it becomes (0.6, 0, 0.8). normalized() must give the same result without changing c.in.
TEST(Vector3, NormalizeLeavesZeroAlone) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        Vector3 v = c.in;
        v.normalize();
        EXPECT_FLOAT_EQ(v.x, c.out.x);
        EXPECT_FLOAT_EQ(v.y, c.out.y);
        EXPECT_FLOAT_EQ(v.z, c.out.z);
        EXPECT_EQ(c.in.normalized(), v);
    }
}

// A quarter turn about z takes (1, 0, 0) to (0, 1, 0), and row 3 then adds (10, 20, 30), giving
// (10, 21, 30). NaN placed in column 3 shows there is no w divide. transformNormal skips the
// translation. operator* matches transform.
TEST(Vector3, TransformAddsRowThreeAndTransformNormalDoesNot) {
    Matrix m = RotationZMatrix(std::numbers::pi_v<float> / 2.0f);
    m.setTranslation(Vector3(10, 20, 30));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m._14 = m._24 = m._34 = m._44 = nan;  // column 3 is never read

    const Vector3 point = Vector3(1, 0, 0).transform(m);
    EXPECT_NEAR(point.x, 10.0f, 1e-5f);
    EXPECT_NEAR(point.y, 21.0f, 1e-5f);
    EXPECT_NEAR(point.z, 30.0f, 1e-5f);
    EXPECT_EQ(Vector3(1, 0, 0) * m, point);

    const Vector3 direction = Vector3(1, 0, 0).transformNormal(m);
    EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(direction.y, 1.0f, 1e-6f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-6f);
}

TEST(Vector3, CrossDotAndDistances) {
    EXPECT_EQ(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3(0, 1, 0).cross(Vector3(1, 0, 0)), Vector3(0, 0, -1));
    EXPECT_EQ(Vector3(1, 2, 3).dot(Vector3(4, -5, 6)), 4.0f - 10.0f + 18.0f);
    EXPECT_EQ(Vector3(1, 2, 2).length(), 3.0f);
    EXPECT_EQ(Vector3(1, 2, 2).lengthSquared(), 9.0f);
    EXPECT_EQ(Vector3(1, 1, 1).distance(Vector3(4, 5, 1)), 5.0f);
    EXPECT_EQ(Vector3(1, 1, 1).distanceSquared(Vector3(4, 5, 1)), 25.0f);
}

// Comparison has no tolerance: a z off by 0.0000005 is unequal, and NaN never equals itself.
TEST(Vector3, EqualityIsExact) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0000005f));
    EXPECT_FALSE(Vector3(nan, 0, 0) == Vector3(nan, 0, 0));
    EXPECT_TRUE(Vector3(nan, 0, 0) != Vector3(nan, 0, 0));
}

// Vector4 built from a Vector3, or from three floats, gets w = 1. Vector2::toVector3 sets z to 0.
TEST(Vector3, ConstructorsAndConversions) {
    EXPECT_EQ(Vector3(), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3(2.5f), Vector3(2.5f, 2.5f, 2.5f));
    const Vector4 fromVector3(Vector3(1, 2, 3));
    EXPECT_EQ(fromVector3.w, 1.0f);
    EXPECT_EQ(Vector4(1, 2, 3).w, 1.0f);
    EXPECT_EQ(Vector3(1, 2, 3).toVector4().w, 1.0f);
    EXPECT_EQ(Vector2(4, 5).toVector3(), Vector3(4, 5, 0));
}

// rotate returns a new vector turned counter-clockwise, so (1, 0) becomes (0, 1), and v itself is
// unchanged.
TEST(Vector2, RotateTurnsCounterClockwiseAndLeavesTheVector) {
    const Vector2 v(1, 0);
    const Vector2 r = v.rotate(std::numbers::pi_v<float> / 2.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 0.0f);
}
