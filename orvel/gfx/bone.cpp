/*
 * Builds a bone's skinning matrix from orthonormal frames. getFrameMatrix makes axes around a
 * direction, and getSkinMatrix undoes the current frame and applies the bind frame, with
 * translations around them.
 */
#include "gfx/bone.h"

#include "core/matrix_kinds.h"

namespace orvel {

Bone::Bone(int paletteIndex_, const Vector3& position_, const Vector3& direction_)
    : INode(true),
      paletteIndex(paletteIndex_),
      position(position_),
      direction(direction_),
      bindDirection(direction_),
      bindPosition(position_) {}

void Bone::storeBindPose() {
    bindPosition = position;
    bindDirection = direction;
}

Matrix Bone::getFrameMatrix(const Vector3& dir) const {
    // The cross product with (1,1,1) is zero when dir is parallel to it, for example (2,2,2), and
    // the frame then has no valid u axis.
    const Vector3 u = Vector3(1.0f, 1.0f, 1.0f).cross(dir).normalized();
    const Vector3 v = u.cross(dir);
    Matrix frame;
    frame.row[0] = Vector4(u.normalized());
    frame.row[1] = Vector4(dir.normalized());
    frame.row[2] = Vector4(v.normalized());
    for (int r = 0; r < 3; ++r) {
        frame.row[r].w = 0.0f;
    }
    return frame;
}

Matrix Bone::getSkinMatrix() const {
    return TranslationMatrix(position * -1.0f) * getFrameMatrix(direction).inverse() * getFrameMatrix(bindDirection) *
           TranslationMatrix(position) * TranslationMatrix(bindPosition - position);
}

}  // namespace orvel
