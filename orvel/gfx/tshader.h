// One technique of one cached effect, with typed parameter setters and begin, pass and end.
// Cheap to make: the effect comes from the effect cache.
#pragma once

#include "core/filehandler.h"
#include "core/logger.h"
#include "core/vector.h"

#include <d3dx9.h>

#include <cstdint>
#include <string>

namespace orvel {

class ID3dSurface;
class Scene;
class TCamera;

class TShader {
public:
    TShader(FileName file, const char* technique);
    // Also binds the scene's "deltaTime", "time" and "depthTex", and with a camera its matrices
    // as the camera form does; a null scene binds nothing.
    TShader(FileName file, const char* technique, Scene* scene);
    // Also binds the camera's "viewProjection", "projection" and "projectionInv", and for a
    // perspective camera "z_far" and "z_near"; a null camera binds nothing.
    TShader(FileName file, const char* technique, TCamera* camera);
    // Ends the effect when begun and lets go of it; the cache keeps its own hold.
    virtual ~TShader();
    TShader(const TShader&) = delete;
    TShader& operator=(const TShader&) = delete;

    // Selects the technique and begins the effect; the pass count, or 0 when already begun.
    UINT begin();
    void end();
    void beginPass(UINT pass);
    void endPass();
    // Selects the technique at once, unchecked; begin selects it again.
    void setTechnique(std::string name);
    std::string getTechnique();
    void commitChanges();

    void setInt(std::string name, int32_t value);
    void setBool(std::string name, bool value);
    void setFloat(std::string name, float value);
    void setFloat3(std::string name, Vector3& vec);
    void setVector(std::string name, Vector4& vec);
    // Any 4 x 4 float matrix in Direct3D layout.
    template <typename MAT>
    void setMatrix(std::string name, const MAT& mat);
    // Null unbinds the parameter.
    void setTexture(std::string name, ID3dSurface* texture);

private:
    void bindCameraMatrices(TCamera* camera);

    std::string techniqueName;
    // From the cache, held (one reference) for the shader's life, so that it stays valid when a
    // reload replaces it in the cache. When the file did not compile, a stand-in whose every
    // call fails, so that each checked call reports and the caller goes on.
    ID3DXEffect* effect;
    bool begun;
};

template <typename MAT>
void TShader::setMatrix(std::string name, const MAT& mat) {
    static_assert(sizeof(MAT) == sizeof(D3DXMATRIX), "a 4 x 4 float matrix");
    SAFE_DX_CALL(effect->SetMatrix ( name.c_str(), reinterpret_cast<D3DXMATRIX*>(&const_cast<MAT&>(mat)) ));
}

}  // namespace orvel
