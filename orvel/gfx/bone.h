// A skinning frame: a position and a direction, with the bind pose they are measured against.
#pragma once

#include "core/matrix.h"
#include "core/vector.h"
#include "gfx/inode.h"

namespace orvel {

class Bone : public INode {
public:
    // A new bone stands in its bind pose.
    Bone(int paletteIndex, const Vector3& position, const Vector3& direction);

    int getPaletteIndex() const { return paletteIndex; }
    void storeBindPose();

    // Rows 0 to 2: the normalised frame axes built around `direction`.
    Matrix getFrameMatrix(const Vector3& direction) const;
    // The palette matrix taking the bind pose to the current pose.
    Matrix getSkinMatrix() const;

    int paletteIndex;
    Vector3 position;
    Vector3 direction;
    Vector3 bindDirection;
    Vector3 bindPosition;
};

}  // namespace orvel
