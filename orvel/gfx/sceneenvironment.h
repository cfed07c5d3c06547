// Scene-wide lighting settings, read by the mesh renderer.
#pragma once

#include "core/vector.h"

namespace orvel {

class SceneEnvironment {
public:
    void setDirectionalLightEnabled(bool enabled) { directionalLightEnabled = enabled; }
    bool isDirectionalLightEnabled() const { return directionalLightEnabled; }
    // Each out-pointer that is not null receives its value.
    void getDirectionalLight(Vector3* direction, Vector4* colour, float* intensity) const;
    Vector4 getAmbient() const { return ambient; }
    Vector4 getDiffuse() const { return diffuse; }
    Vector4 getSpecular() const { return specular; }
    float getVelocityScale() const { return velocityScale; }

private:
    bool directionalLightEnabled = true;
    // As stored, not normalised.
    Vector3 directionalLightDirection{1.0f, 1.0f, 0.0f};
    Vector4 directionalLightColour{1.0f, 1.0f, 1.0f, 1.0f};
    float directionalLightIntensity = 1.0f;
    Vector4 ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 specular{1.0f, 1.0f, 1.0f, 1.0f};
    float velocityScale = 1.0f;
};

}  // namespace orvel
