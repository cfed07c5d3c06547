/*
 * Tests the camera's view, projection and frustum, and the Frustum and Plane primitives, without
 * opening a window or a device. CameraTest holds a D3DWindow whose options serve as the default
 * viewport the cameras read. setBackBuffer can rewrite those options partway through a test, which
 * shows that the projection is rebuilt from the viewport on each call. The Frustum tests use a
 * hand-built unit box. The Plane tests check sides, signed distance, the stored point and that
 * scaling leaves every answer unchanged.
 */
#include "core/matrix_kinds.h"
#include "demo/d3dwindow.h"
#include "gfx/camera.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace orvel;

namespace {

// π/2 is a 90-degree field of view.
constexpr float quarterTurn = std::numbers::pi_v<float> / 2.0f;

// Compares all 16 elements with EXPECT_FLOAT_EQ, which allows a few ULPs of rounding.
void expectMatrixEq(const Matrix& actual, const Matrix& expected) {
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(actual.m[k], expected.m[k]) << "element " << k;
    }
}

// An absolute tolerance of 1e-6 absorbs the rounding in planes derived from a projection.
void expectPlaneEq(const Plane& actual, const Plane& expected, const char* name) {
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << name;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << name;
    EXPECT_NEAR(actual.c, expected.c, 1e-6f) << name;
    EXPECT_NEAR(actual.d, expected.d, 1e-6f) << name;
}

// The axis-aligned box -1 <= x, y, z <= 1 as six inward planes.
Frustum unitBox() {
    // Each normal points inward with d = 1, so the origin lies at distance 1 from every plane.
    Frustum box;
    box.planes[Frustum::Near] = Plane(0.0f, 0.0f, 1.0f, 1.0f);
    box.planes[Frustum::Far] = Plane(0.0f, 0.0f, -1.0f, 1.0f);
    box.planes[Frustum::Top] = Plane(0.0f, -1.0f, 0.0f, 1.0f);
    box.planes[Frustum::Bottom] = Plane(0.0f, 1.0f, 0.0f, 1.0f);
    box.planes[Frustum::Left] = Plane(1.0f, 0.0f, 0.0f, 1.0f);
    box.planes[Frustum::Right] = Plane(-1.0f, 0.0f, 0.0f, 1.0f);
    return box;
}

// A window whose default viewport the cameras read; no window or device is opened.
class CameraTest : public testing::Test {
protected:
    void setBackBuffer(int32_t width, int32_t height, float aspectRatio) {
        // Only the options are rewritten; no window or device is created.
        window.getImpl()->options = InitOptions{width, height, 32, false, "camera", aspectRatio};
    }
    void SetUp() override { setBackBuffer(400, 400, 1.0f); }

    D3DWindow window;
};

}  // namespace

TEST_F(CameraTest, NewCameraLooksAlongZFromTheOrigin) {
    PerspectiveCamera camera(quarterTurn, 1.0f, 101.0f);
    // A new camera has the identity view.
    expectMatrixEq(camera.getView(), Matrix());
    EXPECT_EQ(camera.getPosition(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera.getZNear(), 1.0f);
    EXPECT_EQ(camera.getZFar(), 101.0f);
    EXPECT_EQ(camera.getProjectionKind(), 0);
}

TEST_F(CameraTest, ViewFollowsSet) {
    PerspectiveCamera camera(quarterTurn, 1.0f, 101.0f);
    camera.set(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    // With the eye at z = -5 looking at the origin and y up, the view only shifts by +5 along z,
    // so the eye maps to the origin.
    expectMatrixEq(camera.getView(), TranslationMatrix(Vector3(0.0f, 0.0f, 5.0f)));
    EXPECT_EQ(camera.getPosition(), Vector3(0.0f, 0.0f, -5.0f));
}

TEST_F(CameraTest, ProjectionReadsTheDefaultViewportAtEveryCall) {
    PerspectiveCamera camera(quarterTurn, 1.0f, 101.0f);
    // The square 400 x 400 viewport supplies aspect 1.
    expectMatrixEq(camera.getProjection(), PerspectiveMatrix(quarterTurn, 1.0f, 1.0f, 101.0f));

    setBackBuffer(800, 400, 2.0f);  // letterboxed to 800 x 400
    // m[0] is cot(fov / 2) / aspect. Here cot(45°) / 2 = 0.5, so the new aspect was read without
    // the camera being set again.
    EXPECT_FLOAT_EQ(camera.getProjection().m[0], 0.5f);

    camera.setProjection(quarterTurn / 2.0f, 2.0f, 50.0f);
    // The field of view, near and far planes are replaced, while aspect 2 still comes from the
    // viewport.
    expectMatrixEq(camera.getProjection(), PerspectiveMatrix(quarterTurn / 2.0f, 2.0f, 2.0f, 50.0f));
}

TEST_F(CameraTest, ViewProjectionIsViewTimesProjection) {
    PerspectiveCamera camera(1.0f, 0.5f, 200.0f);
    camera.set(Vector3(3.0f, 4.0f, -7.0f), Vector3(1.0f, 0.0f, 2.0f), Vector3(0.0f, 1.0f, 0.0f));
    // Exact equality requires getViewProjection to multiply in this same order, view first.
    const Matrix expected = camera.getView() * camera.getProjection();
    const Matrix actual = camera.getViewProjection();
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(actual.m[k], expected.m[k]) << "element " << k;
    }
}

TEST_F(CameraTest, FrustumPlanesAreTheClipSpaceColumns) {
    // Square viewport, fov 90 degrees, near 1, far 101: the projection's columns give these planes.
    PerspectiveCamera camera(quarterTurn, 1.0f, 101.0f);
    const Frustum frustum = camera.getFrustum();
    expectPlaneEq(frustum.planes[Frustum::Near], Plane(0.0f, 0.0f, 1.01f, -1.01f), "near");
    expectPlaneEq(frustum.planes[Frustum::Far], Plane(0.0f, 0.0f, -0.01f, 2.01f), "far");
    expectPlaneEq(frustum.planes[Frustum::Top], Plane(0.0f, -1.0f, 1.0f, 1.0f), "top");
    expectPlaneEq(frustum.planes[Frustum::Bottom], Plane(0.0f, 1.0f, 1.0f, 1.0f), "bottom");
    expectPlaneEq(frustum.planes[Frustum::Left], Plane(1.0f, 0.0f, 1.0f, 1.0f), "left");
    expectPlaneEq(frustum.planes[Frustum::Right], Plane(-1.0f, 0.0f, 1.0f, 1.0f), "right");

    // Traced through the planes above: z = 50 gives near 1.01·50 - 1.01 = 49.49 and far -0.5 +
    // 2.01 = 1.51, both positive. z = 0.5 gives near -0.505, z = 250 gives far -0.49, and x = 60
    // gives right -60 + 50 + 1 = -9, each negative and so outside.
    EXPECT_TRUE(frustum.containsPoint(Vector3(0.0f, 0.0f, 50.0f)));
    EXPECT_FALSE(frustum.containsPoint(Vector3(0.0f, 0.0f, 0.5f)));   // before the near plane
    EXPECT_FALSE(frustum.containsPoint(Vector3(0.0f, 0.0f, 250.0f)));  // beyond the far plane
    EXPECT_FALSE(frustum.containsPoint(Vector3(60.0f, 0.0f, 50.0f)));  // right of the view
}

TEST_F(CameraTest, ObjectFrustumPlacesTheFrustumInObjectSpace) {
    PerspectiveCamera camera(1.2f, 1.0f, 100.0f);
    camera.set(Vector3(1.0f, 2.0f, -10.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    Matrix identity;
    const Frustum world = camera.getFrustum();
    const Frustum object = camera.getObjectFrustum(identity);
    // Under the identity object matrix, the object frustum matches the world frustum bit for bit.
    for (int i = 0; i < Frustum::PlaneCount; ++i) {
        EXPECT_EQ(object.planes[i].a, world.planes[i].a) << "plane " << i;
        EXPECT_EQ(object.planes[i].b, world.planes[i].b) << "plane " << i;
        EXPECT_EQ(object.planes[i].c, world.planes[i].c) << "plane " << i;
        EXPECT_EQ(object.planes[i].d, world.planes[i].d) << "plane " << i;
    }

    // An object moved 200 along z lies behind the far plane at its own origin.
    Matrix moved = TranslationMatrix(Vector3(0.0f, 0.0f, 200.0f));
    // The camera at (1, 2, -10) sees the origin, about 10 units away and well inside far 100.
    EXPECT_TRUE(world.containsPoint(Vector3(0.0f, 0.0f, 0.0f)));
    // The object's origin is world (0, 0, 200), about 210 from the camera.
    EXPECT_FALSE(camera.getObjectFrustum(moved).containsPoint(Vector3(0.0f, 0.0f, 0.0f)));
    // Object point (0, 0, -200) maps back to the world origin, which is inside.
    EXPECT_TRUE(camera.getObjectFrustum(moved).containsPoint(Vector3(0.0f, 0.0f, -200.0f)));
}

TEST(Frustum, PointsOnAPlaneAreOutside) {
    const Frustum box = unitBox();
    EXPECT_TRUE(box.containsPoint(Vector3(0.0f, 0.0f, 0.0f)));
    // The test is strict: at x = 1 the right plane gives -1 + 1 = 0, which counts as outside.
    EXPECT_FALSE(box.containsPoint(Vector3(1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(box.containsPoint(Vector3(0.0f, 0.0f, -1.0f)));
}

TEST(Frustum, SpheresTouchingFromInsideAreContained) {
    const Frustum box = unitBox();
    struct Case {
        float x, y, z, radius;
        bool contained;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f, true},    // touches all six planes
        {0.5f, 0.0f, 0.0f, 0.5f, true},    // touches the right plane
        {0.0f, 0.0f, 0.0f, 0.5f, true},    //
        {0.0f, 0.0f, 0.0f, 1.25f, false},  // crosses every plane
        {0.0f, 0.75f, 0.0f, 0.5f, false},  // crosses the top plane only
        {0.0f, 0.0f, -1.5f, 0.25f, false}, // wholly outside
    };
    // A sphere is contained when every plane is at least its radius away. For (0.5, 0, 0) with r
    // 0.5, the right plane gives exactly 0.5, which is contained. For (0, 0.75, 0), the top plane
    // gives 0.25 < 0.5, which is not.
    for (const Case& c : cases) {
        EXPECT_EQ(box.containsSphere(c.x, c.y, c.z, c.radius), c.contained)
            << c.x << ", " << c.y << ", " << c.z << " radius " << c.radius;
    }
}

TEST(Frustum, AcceptsEveryBox) {
    const Frustum box = unitBox();
    // One box lies wholly outside at 50 to 60, and the other is the inverted sentinel box. Both
    // are reported as intersecting.
    EXPECT_TRUE(box.intersectsBox(BoundingBox(Vector3(50.0f), Vector3(60.0f))));
    EXPECT_TRUE(box.intersectsBox(BoundingBox(Vector3(10000.0f), Vector3(-10000.0f))));
}

TEST(Plane, PointAndSides) {
    const Plane plane(Vector3(0.0f, 2.0f, 0.0f), Vector3(0.0f, 4.0f, 0.0f));
    // d = -(normal · point) = -(4 · 2) = -8.
    EXPECT_EQ(plane.d, -8.0f);
    EXPECT_EQ(plane.getNormal(), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(plane.getPoint(), Vector3(0.0f, 2.0f, 0.0f));
    // A point on the plane gives 0, which the test does not count as in front.
    EXPECT_FALSE(plane.isInFront(plane.getPoint()));
    EXPECT_TRUE(plane.isInFront(Vector3(5.0f, 2.5f, -3.0f)));
    EXPECT_FALSE(plane.isInFront(Vector3(5.0f, 1.5f, -3.0f)));
    // The distance is divided by the normal's length: (4·5 - 8) / 4 = 3, and (4·(-1) - 8) / 4 =
    // -3.
    EXPECT_FLOAT_EQ(plane.distance(Vector3(7.0f, 5.0f, 1.0f)), 3.0f);
    EXPECT_FLOAT_EQ(plane.distance(Vector3(7.0f, -1.0f, 1.0f)), -3.0f);

    // The first axis with a non-zero normal component carries the point.
    EXPECT_EQ(Plane(2.0f, 1.0f, 0.0f, -4.0f).getPoint(), Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Plane(0.0f, 0.0f, -2.0f, 6.0f).getPoint(), Vector3(0.0f, 0.0f, 3.0f));
    // A zero normal has no side.
    const Plane degenerate(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(degenerate.isInFront(Vector3(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(degenerate.distance(Vector3(1.0f, 1.0f, 1.0f)), 0.0f);
}

TEST(Plane, ScalingThePlaneChangesNoAnswer) {
    // The second plane is the first multiplied by 4, so the signs and the normalised distances
    // must agree.
    const Plane plane(1.0f, -2.0f, 0.5f, 3.0f);
    const Plane scaled(4.0f, -8.0f, 2.0f, 12.0f);
    for (const Vector3& p : {Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 3.0f, -2.0f), Vector3(-5.0f, 0.5f, 4.0f)}) {
        EXPECT_EQ(plane.isInFront(p), scaled.isInFront(p));
        EXPECT_NEAR(plane.distance(p), scaled.distance(p), 1e-5f);
    }
}
