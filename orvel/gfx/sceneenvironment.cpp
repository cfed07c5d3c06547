/*
 * Copies the stored directional-light settings out through whichever pointers are supplied, so a
 * caller can fetch only the fields it needs.
 */
#include "gfx/sceneenvironment.h"

namespace orvel {

void SceneEnvironment::getDirectionalLight(Vector3* direction, Vector4* colour, float* intensity) const {
    if (direction) {
        *direction = directionalLightDirection;
    }
    if (colour) {
        *colour = directionalLightColour;
    }
    if (intensity) {
        *intensity = directionalLightIntensity;
    }
}

}  // namespace orvel
