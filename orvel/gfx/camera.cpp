/*
 * Builds camera matrices and frustums on demand from the current eye, target, up, roll, lens
 * values and default viewport. Nothing is cached, so changes made by set or setProjection show at
 * the next call. Each frustum is read from one combined matrix.
 */
#include "gfx/camera.h"

#include "core/matrix_kinds.h"
#include "demo/d3dwindow.h"

namespace orvel {

namespace {

// The clip-space planes 0 <= z <= w, -w <= y <= w, -w <= x <= w pulled back through m.
Frustum frustumFromMatrix(const Matrix& m) {
    // Column j of m under the row-vector convention v * m: clip coordinate j of a point is its dot
    // product with this column. So plane c2 keeps z >= 0 and c3 - c2 keeps z <= w.
    auto column = [&m](int j) { return Vector4(m.m[j], m.m[4 + j], m.m[8 + j], m.m[12 + j]); };
    auto plane = [](const Vector4& v) { return Plane(v.x, v.y, v.z, v.w); };
    const Vector4 c0 = column(0);
    const Vector4 c1 = column(1);
    const Vector4 c2 = column(2);
    const Vector4 c3 = column(3);
    const Vector4 minusC0 = c0 * -1.0f;
    const Vector4 minusC1 = c1 * -1.0f;
    const Vector4 minusC2 = c2 * -1.0f;

    Frustum frustum;
    frustum.planes[Frustum::Near] = plane(c2);
    frustum.planes[Frustum::Far] = plane(c3 + minusC2);
    frustum.planes[Frustum::Top] = plane(c3 + minusC1);
    frustum.planes[Frustum::Bottom] = plane(c3 + c1);
    frustum.planes[Frustum::Left] = plane(c3 + c0);
    frustum.planes[Frustum::Right] = plane(c3 + minusC0);
    return frustum;
}

}  // namespace

Matrix TCamera::getViewProjection() {
    const Matrix projection = getProjection();
    const Matrix view = getView();
    return view * projection;
}

PerspectiveCamera::PerspectiveCamera(float fov_, float zNear_, float zFar_) : fov(fov_), zNear(zNear_), zFar(zFar_) {}

void PerspectiveCamera::set(Vector3 eye_, Vector3 at_, Vector3 up_) {
    eye = eye_;
    at = at_;
    up = up_;
}

void PerspectiveCamera::setProjection(float fov_, float zNear_, float zFar_) {
    fov = fov_;
    zNear = zNear_;
    zFar = zFar_;
}

// The roll rotation about Z comes after the look-at transform, so it turns the image about the
// view axis.
Matrix PerspectiveCamera::getView() { return LookAtMatrix(eye, at, up) * RotationZMatrix(roll); }

Matrix PerspectiveCamera::getProjection() {
    const D3DVIEWPORT9 viewport = activeWindow->getDefaultViewport();
    // Width over height of the default viewport, for example 1280 by 720 gives about 1.78.
    const float aspect = static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height);
    return PerspectiveMatrix(fov, aspect, zNear, zFar);
}

Frustum PerspectiveCamera::getFrustum() {
    const Matrix projection = getProjection();
    const Matrix view = getView();
    return frustumFromMatrix(view * projection);
}

Frustum PerspectiveCamera::getObjectFrustum(Matrix& world) {
    const Matrix projection = getProjection();
    const Matrix view = getView();
    // World, then view, then projection: the planes come out in the object's own space, so
    // object-space points are tested without transforming them.
    return frustumFromMatrix((world * view) * projection);
}

}  // namespace orvel
