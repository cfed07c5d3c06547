// The shader form that binds what every effect of a scene shares.
#include "gfx/tshader.h"

#include "gfx/rendertarget.h"
#include "gfx/scene.h"

namespace orvel {

TShader::TShader(FileName file, const char* technique, Scene* scene) : TShader(file, technique) {
    if (!scene) return;
    setFloat("deltaTime", scene->getDeltaTime());
    setFloat("time", scene->getTime());
    setTexture("depthTex", scene->getDepthBuffer());
    if (TCamera* camera = scene->getCamera()) bindCameraMatrices(camera);
}

}  // namespace orvel
