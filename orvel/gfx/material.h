// The surface description of a mesh instance: colours, textures, lighting and parallax options,
// blend mode, and the effect file and technique to draw with (empty texts: the renderer's defaults).
#pragma once

#include "core/vector.h"

#include <string>

namespace orvel {

class Texture;

class Material {
public:
    Material() = default;

    void setAmbient(const Vector4& colour) { ambient = colour; }
    void setDiffuseTexture(Texture* texture) { diffuseTexture = texture; }
    void setNormalMap(Texture* texture) { normalMap = texture; }

    Vector4 getAmbient() const { return ambient; }
    Vector4 getDiffuse() const { return diffuse; }
    Vector4 getSpecular() const { return specular; }
    float getSpecularPower() const { return specularPower; }
    bool getUseDirectionalLight() const { return useDirectionalLight; }
    Texture* getDiffuseTexture() const { return diffuseTexture; }
    Texture* getNormalMap() const { return normalMap; }
    Texture* getDepthMap() const { return depthMap; }
    float getParallaxHeightScale() const { return parallaxHeightScale; }
    float getBumpiness() const { return bumpiness; }
    bool isLit() const { return lit; }
    int getParallaxMode() const { return parallaxMode; }
    int getBlendMode() const { return blendMode; }
    std::string getEffectFile() const { return effectFile; }
    std::string getTechnique() const { return technique; }

    Vector4 ambient{0.1f, 0.1f, 0.1f, 1.0f};
    Vector4 diffuse{0.7f, 0.7f, 0.7f, 1.0f};
    Vector4 specular{1.0f, 1.0f, 1.0f, 1.0f};
    float specularPower = 2.0f;
    bool useDirectionalLight = true;
    // Not owned.
    Texture* diffuseTexture = nullptr;
    Texture* normalMap = nullptr;
    Texture* depthMap = nullptr;
    float parallaxHeightScale = 0.1f;
    float bumpiness = 1.0f;
    bool lit = true;
    // 0 off; any other value turns parallax on, 2 also selects the parallax technique.
    int parallaxMode = 0;
    // 1 additive, 2 alpha blending, anything else opaque.
    int blendMode = 0;
    std::string effectFile;
    std::string technique;
    float roughness = 0.5f;
    float reflectance = 0.5f;
    bool cookTorrance = false;
};

}  // namespace orvel
