// A point light placed by its local matrix.
#pragma once

#include "core/vector.h"
#include "gfx/inode.h"

namespace orvel {

class NodePointlight : public INode {
public:
    // The light stands at `position`; `attLin`, `attQuad` and `extra` are stored,
    // `unused` is not. Intensity and constant attenuation start at 1.
    NodePointlight(Vector3 position, Vector4 color, float unused, float attLin, float attQuad, float extra);

    Vector4 getColor() const { return color; }
    float getIntensity() const { return intensity; }

private:
    Vector4 color;
    float intensity = 1.0f;
    float extra;

public:
    float attConst = 1.0f;
    float attLin;
    float attQuad;
};

}  // namespace orvel
