/*
 * Wraps one ID3DXEffect taken from EffectHandler's cache, or the effect from missingEffect() when
 * the cache has none. It holds its own reference to that effect for the shader's life. The setters
 * pass parameters straight to the effect. begin selects the stored technique and begins; end can
 * be called twice; the destructor ends a begun effect before releasing it.
 */
#include "gfx/tshader.h"

#include "core/matrix.h"
#include "gfx/camera.h"
#include "gfx/effecthandler.h"
#include "gfx/id3dsurface.h"
#include "gfx/tshader_missingeffect.h"

namespace orvel {

TShader::TShader(FileName file, const char* technique) : techniqueName(technique), effect(nullptr), begun(false) {
    effect = EffectHandler::instance()->getEffect(file);
    if (!effect) effect = missingEffect();
    effect->AddRef();  // a reload then releases only the cache's hold on it
}

TShader::TShader(FileName file, const char* technique, TCamera* camera) : TShader(file, technique) {
    if (!camera) return;
    bindCameraMatrices(camera);
    // Both the projection kind and the cast must agree before the near and far values are bound.
    if (camera->getProjectionKind() == 0) {
        if (auto* perspective = dynamic_cast<PerspectiveCamera*>(camera)) {
            setFloat("z_far", perspective->getZFar());
            setFloat("z_near", perspective->getZNear());
        }
    }
}

TShader::~TShader() {
    if (begun) end();
    effect->Release();
}

void TShader::bindCameraMatrices(TCamera* camera) {
    setMatrix("viewProjection", camera->getViewProjection());
    const Matrix projection = camera->getProjection();
    setMatrix("projection", projection);
    setMatrix("projectionInv", projection.inverse());
}

// Begun even when selecting or beginning failed.
UINT TShader::begin() {
    if (begun) return 0;
    UINT ret = 0;
    // Selects techniqueName here, so a name set by setTechnique takes effect even if its own
    // selection failed.
    SAFE_DX_CALL(effect->SetTechnique( techniqueName.c_str() ));
    SAFE_DX_CALL(effect->Begin ( &ret, 0 ));
    begun = true;
    return ret;
}

void TShader::end() {
    if (!begun) return;
    SAFE_DX_CALL(effect->End());
    begun = false;
}

// Not tied to begun: a call made before begin is passed to the effect as it is.
void TShader::beginPass(UINT pass) {
    SAFE_DX_CALL(effect->BeginPass( pass ));
}

void TShader::endPass() {
    SAFE_DX_CALL(effect->EndPass ( ));
}

void TShader::setTechnique(std::string name) {
    techniqueName = name;
    effect->SetTechnique(name.c_str());
}

std::string TShader::getTechnique() {
    return techniqueName;
}

void TShader::commitChanges() {
    SAFE_DX_CALL(effect->CommitChanges());
}

void TShader::setInt(std::string name, int32_t value) {
    SAFE_DX_CALL(effect->SetInt( name.c_str(), value ));
}

void TShader::setBool(std::string name, bool value) {
    SAFE_DX_CALL(effect->SetBool( name.c_str(), value ));
}

void TShader::setFloat(std::string name, float value) {
    SAFE_DX_CALL(effect->SetFloat( name.c_str(), value ));
}

void TShader::setFloat3(std::string name, Vector3& vec) {
    // Reads the Vector3 as three consecutive floats.
    SAFE_DX_CALL(effect->SetFloatArray ( name.c_str(), reinterpret_cast<float*>(&vec), 3 ));
}

void TShader::setVector(std::string name, Vector4& vec) {
    // Reads the Vector4 as a D3DXVECTOR4, four consecutive floats.
    SAFE_DX_CALL(effect->SetVector ( name.c_str(), reinterpret_cast<D3DXVECTOR4*>(&vec) ));
}

void TShader::setTexture(std::string name, ID3dSurface* texture) {
    SAFE_DX_CALL(effect->SetTexture ( name.c_str(), texture ? texture->getD3DInstance() : NULL ));
}

}  // namespace orvel
