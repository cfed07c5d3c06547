// A textured particle as callers hand it in and the particle system stores it.
#pragma once

#include "core/vector.h"

namespace orvel {

// The particle interface; no node kind derives from it.
class IParticle {
public:
    virtual ~IParticle() = default;
};

struct Particle {
    // Both go to the effect: param1 as the second component of TEXCOORD1, param2 as the first.
    float param1 = 0.0f;
    float param2 = 0.0f;
    Vector3 position;
    // A free slot, skipped when drawing.
    bool dead = false;
};

}  // namespace orvel
