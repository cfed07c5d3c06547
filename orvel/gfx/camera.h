// Cameras: view and projection matrices and frustum planes, all computed anew at every call.
#pragma once

#include "core/matrix.h"
#include "core/vector.h"
#include "gfx/frustum.h"

namespace orvel {

class TCamera {
public:
    virtual ~TCamera() = default;

    virtual Matrix getView() = 0;
    virtual Matrix getProjection() = 0;
    virtual Vector3 getPosition() { return eye; }
    // view * projection; the projection is asked first.
    virtual Matrix getViewProjection();
    virtual Frustum getFrustum() = 0;
    // The frustum in the space where `world` places an object.
    virtual Frustum getObjectFrustum(Matrix& world) = 0;
    // 0 for a perspective camera.
    virtual int getProjectionKind() = 0;

protected:
    Vector3 eye;
};

// A look-at camera with a roll about the view axis; its aspect follows the default viewport.
class PerspectiveCamera : public TCamera {
public:
    PerspectiveCamera(float fov, float zNear, float zFar);

    void set(Vector3 eye, Vector3 at, Vector3 up);
    void setProjection(float fov, float zNear, float zFar);
    float getZNear() const { return zNear; }
    float getZFar() const { return zFar; }

    Matrix getView() override;
    Matrix getProjection() override;
    Vector3 getPosition() override { return eye; }
    Frustum getFrustum() override;
    Frustum getObjectFrustum(Matrix& world) override;
    int getProjectionKind() override { return 0; }

private:
    Vector3 at = Vector3(0.0f, 0.0f, 1.0f);
    Vector3 up = Vector3(0.0f, 1.0f, 0.0f);
    float fov;
    float zNear;
    float zFar;
    float roll = 0.0f;
};

}  // namespace orvel
