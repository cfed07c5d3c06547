/*
 * Checks what a TShader built with a Scene binds: the scene's two times and its depth texture
 * always, the camera's three matrices only once the scene has a camera, and nothing at all for a
 * null scene.
 */
#include "effects_support.h"
#include "gfx/camera.h"
#include "gfx/effecthandler.h"
#include "gfx/scene.h"
#include "gfx/tshader.h"

using namespace orvel;
using namespace effecttest;

namespace {

TEST_F(EffectTest, TheSceneFormBindsTheScenesTimesDepthBufferAndCamera) {
    writeDataFile("SceneShader.fxo",
                  effectSource("float deltaTime;\nfloat time;\ntexture depthTex;\nfloat4x4 viewProjection;\n"
                               "float4x4 projection;\nfloat4x4 projectionInv;\n"));
    EffectHandler::instance()->getEffect(FileName("SceneShader.fxo"));  // compiled before the calls are counted
    Scene scene;
    PerspectiveCamera camera(1.0f, 0.5f, 80.0f);
    const std::vector<std::string> sceneOnly = {"SetFloat(\"deltaTime\"", "SetFloat(\"time\"",
                                                "SetTexture(\"depthTex\""};
    std::vector<std::string> withCamera = sceneOnly;
    withCamera.insert(withCamera.end(), {"SetMatrix(\"viewProjection\"", "SetMatrix(\"projection\"",
                                         "SetMatrix(\"projectionInv\""});

    // Each construction is a TShader of its own, so each list holds one constructor's calls, in
    // order; the scene gains its camera between the first construction and the second.
    const Output output = outputOf([&] {
        EXPECT_EQ(callsOf([&] { TShader s(FileName("SceneShader.fxo"), "Plain", &scene); }), sceneOnly);
        scene.setCamera(&camera);
        EXPECT_EQ(callsOf([&] { TShader s(FileName("SceneShader.fxo"), "Plain", &scene); }), withCamera);
        EXPECT_TRUE(callsOf([&] { TShader s(FileName("SceneShader.fxo"), "Plain", static_cast<Scene*>(nullptr)); })
                        .empty());
    });
    EXPECT_TRUE(output.failedCalls.empty());
}

}  // namespace
