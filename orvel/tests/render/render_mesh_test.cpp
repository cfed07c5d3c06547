/*
 * Tests how a lit mesh instance is drawn. Each test builds a LitSquare and renders its scene, then
 * checks the recorded device and effect calls, the effect's parameters after the render, or the
 * pixels of the scene's buffers. drawCalls keeps only the calls between the scene's BeginScene and
 * EndScene. heads strips argument values so that only the binding order is compared, and only
 * keeps the calls that start with one of the given prefixes. Tests that attach extra nodes detach
 * them again before those locals are destroyed.
 */
#include "render_support.h"

#include "core/filehandler.h"
#include "core/matrix_kinds.h"
#include "gfx/bone.h"
#include "gfx/camera.h"
#include "gfx/dummynode.h"
#include "gfx/effecthandler.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"
#include "gfx/nodepointlight.h"
#include "gfx/rendertarget.h"
#include "gfx/scene.h"

#include <d3dx9.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace orvel;
using namespace rendertest;

namespace {

// A square mesh under a mesh instance and a point light in front of it, seen from -Z.
struct LitSquare {
    // The constructor body runs after every member is built. The camera at -5 on Z looks at the
    // origin, where the square lies. The instance and the light join the scene as nodes.
    LitSquare() {
        camera.set(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        scene.setCamera(&camera);
        scene.addNode(&instance);
        scene.addNode(&light);
    }

    PerspectiveCamera camera{1.0f, 1.0f, 100.0f};
    Scene scene;
    // Declared before instance so that the mesh exists when the instance is built from it. It is
    // destroyed after the instance.
    std::unique_ptr<Mesh> mesh{newSquareMesh()};
    MeshInstance instance{mesh.get()};
    NodePointlight light{Vector3(0.0f, 0.0f, -2.0f), Vector4(1.0f, 0.8f, 0.6f, 1.0f), 1.0f, 0.1f, 0.01f, 10.0f};
};

// Tests read the effect's parameters back from here after a render, to see the last value bound.
ID3DXEffect* solidObjectEffect() { return EffectHandler::instance()->getEffect(FileName("SolidObject.fxo")); }

// The calls between the scene's BeginScene and EndScene.
std::vector<std::string> drawCalls(LitSquare& square, float time) {
    // The EndScene check runs before the push and the BeginScene check after it, so neither marker
    // lands in the result. Calls outside a BeginScene/EndScene pair are dropped.
    const std::vector<std::string> calls = traceOf([&] { square.scene.update(time, true); });
    std::vector<std::string> inside;
    bool open = false;
    for (const std::string& call : calls) {
        if (call == "EndScene()") open = false;
        if (open) inside.push_back(call);
        if (call == "BeginScene()") open = true;
    }
    return inside;
}

// Each call as its method and, for an effect parameter, the parameter's name: the order of the
// bindings without their values.
std::vector<std::string> heads(const std::vector<std::string>& calls) {
    std::vector<std::string> result;
    for (const std::string& call : calls) {
        // For example, SetMatrix("world", {1, 0, ...}) becomes SetMatrix("world"): the text is cut
        // after the closing quote of the name and ")" is added. A call without (" such as
        // BeginPass(0) is kept whole.
        const size_t quote = call.find("(\"");
        result.push_back(quote == std::string::npos ? call : call.substr(0, call.find('"', quote + 2) + 1) + ")");
    }
    return result;
}

std::vector<std::string> only(const std::vector<std::string>& calls, const std::vector<std::string>& prefixes) {
    std::vector<std::string> result;
    for (const std::string& call : calls) {
        for (const std::string& prefix : prefixes) {
            // rfind from position 0 can only match at the start, so this is a prefix test. The
            // break stops a call that matches two prefixes from being added twice.
            if (call.rfind(prefix, 0) == 0) {
                result.push_back(call);
                break;
            }
        }
    }
    return result;
}

bool contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

using MeshRendererTest = RenderTest;

TEST_F(MeshRendererTest, DrawsALitInstanceIntoTheSceneAndItsAuxiliaryBuffers) {
    LitSquare square;
    Output output = outputOf([&] { square.scene.update(0.0f, true); });
    // The render must leave no failed device calls and no assertion texts before any pixel is
    // checked.
    EXPECT_TRUE(output.failedCalls.empty());
    EXPECT_TRUE(output.assertionTexts().empty());

    const auto image = pixelsOf(static_cast<RenderTarget*>(square.scene.getBuffer()));
    const uint32_t centre = pixelAt(image, kWidth / 2, kHeight / 2);
    // Alpha is masked off, so only the colour channels must be non-zero at the centre.
    EXPECT_NE(centre & 0x00FFFFFFu, 0u) << std::hex << centre;
    EXPECT_EQ(pixelAt(image, 2, 2), 0u);  // the clear colour around the square

    // The effect writes the extra targets where the square is; the rest keeps the mid-grey clear.
    for (RenderTarget* target : {square.scene.getDepthBuffer(), square.scene.getExtraBuffer()}) {
        const auto pixels = pixelsOf(target);
        EXPECT_NE(pixelAt(pixels, kWidth / 2, kHeight / 2), 0xFF808080u);
        EXPECT_EQ(pixelAt(pixels, 2, 2), 0xFF808080u);
    }
}

// The square lies 5 units in front of the eye; the depth buffer holds 5 over the far plane of the
// projection the scene binds, or over the effect's own 100 when the matrix holds no far plane.
TEST_F(MeshRendererTest, DepthBufferHoldsViewDepthOverTheFarPlane) {
    // Expected red is 255 times 5 over the far plane. 5/100 gives 12.75, about 13; 5/10 gives
    // 127.5, about 128; 5/20 gives 63.75, about 64. A zero near plane falls back to 100 and gives
    // 13 again. The tolerance is 1.
    const struct {
        float zNear, zFar;
        int depth;
    } cases[] = {{1.0f, 100.0f, 13}, {1.0f, 10.0f, 128}, {0.5f, 20.0f, 64}, {0.0f, 10.0f, 13}};
    for (const auto& c : cases) {
        LitSquare square;
        // Each case builds a fresh square, so this projection is the only one its scene binds.
        square.camera.setProjection(1.0f, c.zNear, c.zFar);
        square.scene.update(0.0f, true);
        const uint32_t depth = pixelAt(pixelsOf(square.scene.getDepthBuffer()), kWidth / 2, kHeight / 2);
        EXPECT_NEAR(redOf(depth), c.depth, 1) << "near " << c.zNear << " far " << c.zFar;
    }
}

TEST_F(MeshRendererTest, BindsTheInstanceThenEachMeshInOrder) {
    LitSquare square;
    // The transform block is bound twice, first for the instance and then for its mesh. It ends
    // with the cull mode for that transform.
    const std::vector<std::string> transforms = {
        "SetMatrix(\"worldViewProjection\")", "SetMatrix(\"worldViewProjInv\")", "SetMatrix(\"world\")",
        "SetMatrix(\"viewProjection\")",      "SetMatrix(\"worldView\")",        "SetMatrix(\"worldViewInv\")",
        "SetMatrix(\"worldInv\")",            "SetMatrix(\"view\")",             "SetMatrix(\"viewInv\")",
        "SetFloatArray(\"eyePos\")",          "SetMatrix(\"velocityTransform\")", "SetRenderState(D3DRS_CULLMODE, 3)"};
    // The expected order runs as follows: the scene's shader setup, then the instance's parallax
    // flag, transforms, material, time and lights. The switches to targets 3 and 2 fall between
    // the directional and the point lights. Then come the blend and depth states, the technique
    // and pass start, and after them the mesh's transforms and draw.
    std::vector<std::string> expected = {
        // the shader object made for the scene
        "SetFloat(\"deltaTime\")", "SetFloat(\"time\")", "SetTexture(\"depthTex\")", "SetMatrix(\"viewProjection\")",
        "SetMatrix(\"projection\")", "SetMatrix(\"projectionInv\")",
        // the instance
        "SetBool(\"enableParallax\")"};
    expected.insert(expected.end(), transforms.begin(), transforms.end());
    expected.insert(expected.end(),
                    {"SetVector(\"material.ambient\")", "SetVector(\"material.diffuse\")",
                     "SetVector(\"material.specular\")", "SetFloat(\"material.specularPower\")",
                     "SetFloat(\"material.roughness\")", "SetFloat(\"material.reflectance\")",
                     "SetFloat(\"parallaxHeightScale\")", "SetFloat(\"deltaTime\")", "SetFloat(\"time\")",
                     "SetBool(\"enableDiffuseTexture\")", "SetBool(\"enableNormalmap\")",
                     "SetFloat(\"material.bumpiness\")", "SetTexture(\"depthmap\")",
                     "SetFloatArray(\"directionallight.dir\")", "SetVector(\"directionallight.color\")",
                     "SetBool(\"enableDirectionallight\")", "GetRenderTarget(3, ptr)", "SetRenderTarget(3, ptr)",
                     "GetRenderTarget(2, ptr)", "SetRenderTarget(2, ptr)", "SetInt(\"pointLightAmount\")",
                     "SetFloatArray(\"pointLight[0].position\")", "SetVector(\"pointLight[0].color\")",
                     "SetFloat(\"pointLight[0].attConst\")", "SetFloat(\"pointLight[0].attLin\")",
                     "SetFloat(\"pointLight[0].attQuad\")", "SetRenderState(D3DRS_ALPHABLENDENABLE, 0)",
                     "SetRenderState(D3DRS_ZENABLE, 1)", "SetRenderState(D3DRS_ZWRITEENABLE, 1)",
                     "SetTechnique(\"SolidObjectBlinnPhong\")", "Begin(ptr, 0)", "BeginPass(0)"});
    // the mesh
    expected.insert(expected.end(), transforms.begin(), transforms.end());
    // The draw uses an 80-byte vertex stride and covers 4 vertices as 2 triangles. Targets 3 and 2
    // are unbound after the pass and the effect end.
    expected.insert(expected.end(), {"CommitChanges()", "SetStreamSource(0, ptr, 0, 80)", "SetVertexDeclaration(ptr)",
                                     "SetIndices(ptr)", "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2)",
                                     // the end
                                     "EndPass()", "End()", "SetRenderTarget(3, NULL)", "SetRenderTarget(2, NULL)"});

    solidObjectEffect();  // compiled before the trace starts
    const std::vector<std::string> calls = drawCalls(square, 0.0f);
    // heads drops the values, so this compares the order only. The contains checks below match
    // full calls, values included.
    EXPECT_EQ(heads(calls), expected);
    // A few values: the light's colour times its intensity, the directional light as stored.
    EXPECT_TRUE(contains(calls, "SetVector(\"pointLight[0].color\", {1, 0.8, 0.6, 1})"));
    EXPECT_TRUE(contains(calls, "SetFloatArray(\"directionallight.dir\", {1, 1, 0}, 3)"));
    EXPECT_TRUE(contains(calls, "SetBool(\"enableParallax\", 0)"));
}

TEST_F(MeshRendererTest, CullModeFollowsTheSignOfTheWorldDeterminant) {
    const struct {
        Matrix world;
        const char* cull;
    } cases[] = {{Matrix(), "SetRenderState(D3DRS_CULLMODE, 3)"},                    // counter-clockwise
                 {ScaleMatrix(-1.0f, 1.0f, 1.0f), "SetRenderState(D3DRS_CULLMODE, 2)"}};  // clockwise
    // The mirror has determinant -1. The mesh inherits the instance's world, so both transform
    // blocks bind the same cull mode.
    for (const auto& c : cases) {
        LitSquare square;
        square.instance.setTransform(c.world);
        const std::vector<std::string> culls = only(drawCalls(square, 0.0f), {"SetRenderState(D3DRS_CULLMODE"});
        EXPECT_EQ(culls, std::vector<std::string>(2, c.cull));  // the instance, then its mesh
        // The mirrored square turns its back to the camera's winding and is still drawn.
        const auto image = pixelsOf(static_cast<RenderTarget*>(square.scene.getBuffer()));
        EXPECT_NE(pixelAt(image, kWidth / 2, kHeight / 2), 0u) << c.cull;
    }
}

TEST_F(MeshRendererTest, TechniqueAndParallaxFollowTheMaterial) {
    // Parallax mode 0 disables parallax and modes 1 and 2 enable it. Cook-Torrance with parallax
    // picks the parallax technique. A non-empty own technique is used as given, even with parallax
    // on.
    const struct {
        int parallaxMode;
        bool cookTorrance;
        const char* ownTechnique;
        const char* technique;
        const char* parallax;
    } cases[] = {
        {0, false, "", "SetTechnique(\"SolidObjectBlinnPhong\")", "SetBool(\"enableParallax\", 0)"},
        {1, false, "", "SetTechnique(\"SolidObjectBlinnPhong\")", "SetBool(\"enableParallax\", 1)"},
        {2, true, "", "SetTechnique(\"SolidObjectCookTorranceParallax\")", "SetBool(\"enableParallax\", 1)"},
        {2, false, "SolidObjectCookTorrance", "SetTechnique(\"SolidObjectCookTorrance\")",
         "SetBool(\"enableParallax\", 1)"},
    };
    for (const auto& c : cases) {
        LitSquare square;
        Material& material = square.instance.getMaterial();
        material.parallaxMode = c.parallaxMode;
        material.cookTorrance = c.cookTorrance;
        material.technique = c.ownTechnique;
        const std::vector<std::string> calls = drawCalls(square, 0.0f);
        // With a single mesh, each render sets exactly one technique and one parallax flag.
        EXPECT_EQ(only(calls, {"SetTechnique("}), std::vector<std::string>{c.technique});
        EXPECT_EQ(only(calls, {"SetBool(\"enableParallax\""}), std::vector<std::string>{c.parallax});
    }
}

TEST_F(MeshRendererTest, LightingFollowsTheMaterialAndTheScene) {
    // Point lights are bound only for lit materials. The directional light is enabled only when
    // the material is lit and uses it and the scene enables it. The unlit case gets no normal
    // calculation.
    const struct {
        bool lit;
        bool useDirectionalLight;
        bool sceneDirectional;
        int pointLights;
        BOOL directional;
        int normalCalculations;  // lit meshes get their normals calculated
    } cases[] = {
        {true, true, true, 1, TRUE, 1},
        {true, true, false, 1, FALSE, 1},
        {true, false, true, 1, FALSE, 1},
        {false, true, true, 0, FALSE, 0},
    };
    for (const auto& c : cases) {
        LitSquare square;
        square.instance.getMaterial().lit = c.lit;
        square.instance.getMaterial().useDirectionalLight = c.useDirectionalLight;
        square.scene.getEnvironment().setDirectionalLightEnabled(c.sceneDirectional);
        std::vector<std::string> calls;
        Output output = outputOf([&] { calls = drawCalls(square, 0.0f); });
        // Sentinels of -1 show up if the effect never held a value. The reads happen after the
        // render, so they see the last binding.
        INT amount = -1;
        BOOL directional = -1;
        EXPECT_EQ(solidObjectEffect()->GetInt("pointLightAmount", &amount), D3D_OK);
        EXPECT_EQ(solidObjectEffect()->GetBool("enableDirectionallight", &directional), D3D_OK);
        EXPECT_EQ(amount, c.pointLights);
        EXPECT_EQ(directional, c.directional);
        // The number of position bindings must match the bound amount: one for each lit case, none
        // for the unlit one.
        EXPECT_EQ(only(calls, {"SetFloatArray(\"pointLight[0].position\""}).size(), size_t(c.pointLights));
        EXPECT_EQ(only(calls, {"SetFloatArray(\"directionallight.dir\""}).size(), c.directional ? 1u : 0u);
        EXPECT_EQ(output.count("Log:\tcalculateVertexNormals"), c.normalCalculations);
    }
}

TEST_F(MeshRendererTest, PointLightsArriveInTheInstanceSpace) {
    LitSquare square;
    // The instance is at x = 2 and the light at x = 5, so in the instance's space the light
    // arrives at 5 - 2 = 3 on x.
    square.instance.setTransform(TranslationMatrix(Vector3(2.0f, 0.0f, 0.0f)));
    square.light.setTransform(TranslationMatrix(Vector3(5.0f, 0.0f, 0.0f)));
    square.scene.update(0.0f, true);
    float position[3] = {};
    EXPECT_EQ(solidObjectEffect()->GetFloatArray("pointLight[0].position", position, 3), D3D_OK);
    EXPECT_EQ(Vector3(position[0], position[1], position[2]), Vector3(3.0f, 0.0f, 0.0f));

    // The names run out after ten lights: only ten are bound.
    std::vector<std::unique_ptr<NodePointlight>> more;
    // Ten more lights join the original one, so the scene holds eleven.
    for (int i = 0; i < 10; ++i) {
        more.push_back(std::make_unique<NodePointlight>(Vector3(float(i), 1.0f, -1.0f), Vector4(1.0f, 1.0f, 1.0f, 1.0f),
                                                        1.0f, 1.0f, 0.0f, 0.0f));
        square.scene.addNode(more.back().get());
    }
    std::vector<std::string> calls;
    Output output = outputOf([&] { calls = drawCalls(square, 1.0f); });
    EXPECT_TRUE(output.failedCalls.empty());
    EXPECT_TRUE(contains(calls, "SetInt(\"pointLightAmount\", 10)"));
    // Each bound light gets three float parameters (attConst, attLin and attQuad). Position and
    // colour use other calls. Ten lights give 30.
    EXPECT_EQ(only(calls, {"SetFloat(\"pointLight["}).size(), 30u);
    // The lights in more are destroyed before square, so the scene drops its nodes first.
    square.scene.clear();
}

TEST_F(MeshRendererTest, MeshesWithBonesSwitchToTheSkinnedTechnique) {
    LitSquare square;
    // Two plain meshes follow the boned one under the same instance. The technique switches to
    // skinned, back to plain once, and then stays.
    std::unique_ptr<Mesh> plain(newSquareMesh()), alsoPlain(newSquareMesh());
    Bone bone(0, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    // The bone child makes square.mesh the skinned mesh.
    square.mesh->addChild(&bone);
    square.instance.addChild(plain.get());
    square.instance.addChild(alsoPlain.get());

    // Each switch sets the new technique, ends the running pass and effect, sets the technique
    // again and begins a new pass. The skinned mesh binds its palette before the restart. A mesh
    // that needs the running technique draws with no switch.
    const std::vector<std::string> expected = {
        "SetTechnique(\"SolidObjectBlinnPhong\")", "Begin(ptr, 0)", "BeginPass(0)",
        // the mesh with a bone
        "SetTechnique(\"SolidObjectBlinnPhongSkinned\")", "SetMatrix(\"matrixPalette[0]\")", "EndPass()", "End()",
        "SetTechnique(\"SolidObjectBlinnPhongSkinned\")", "Begin(ptr, 0)", "BeginPass(0)", "DrawIndexedPrimitive",
        // the first mesh without: back to the plain technique
        "SetTechnique(\"SolidObjectBlinnPhong\")", "EndPass()", "End()", "SetTechnique(\"SolidObjectBlinnPhong\")",
        "Begin(ptr, 0)", "BeginPass(0)", "DrawIndexedPrimitive",
        // the second: nothing switches
        "DrawIndexedPrimitive", "EndPass()", "End()"};
    std::vector<std::string> calls;
    Output output = outputOf([&] {
        calls = only(heads(drawCalls(square, 0.0f)), {"SetTechnique", "Begin", "End", "SetMatrix(\"matrixPalette",
                                                      "DrawIndexedPrimitive"});
    });
    // Draw arguments are dropped so that only the draw's place in the order counts.
    for (std::string& call : calls) {
        if (call.rfind("DrawIndexedPrimitive", 0) == 0) call = "DrawIndexedPrimitive";
    }
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(output.failedCalls.empty());
}

// The mesh's world matrix is its own local matrix times the matrix pushed for it: the group's
// times the instance's, whatever lies between.
TEST_F(MeshRendererTest, AMeshBelowAGroupIsPlacedByEveryMatrixOnItsPath) {
    LitSquare square;
    DummyNode group;
    group.setTransform(TranslationMatrix(Vector3(0.0f, 2.0f, 0.0f)));
    square.instance.removeChild(square.mesh.get());
    square.instance.addChild(&group);
    group.addChild(square.mesh.get());
    square.instance.setTransform(TranslationMatrix(Vector3(1.0f, 0.0f, 0.0f)));

    // The instance is at x = 1 and the group at y = 2. The instance binds the translation (1, 0,
    // 0) and its mesh (1, 2, 0), which sit in elements 12 to 14.
    const std::vector<std::string> worlds = only(drawCalls(square, 0.0f), {"SetMatrix(\"world\""});
    const std::vector<std::string> expected = {
        "SetMatrix(\"world\", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1})",   // the instance
        "SetMatrix(\"world\", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 0, 1})"};  // its mesh
    EXPECT_EQ(worlds, expected);
    // The group is a local declared after square, so it is detached before it is destroyed.
    square.instance.removeChild(&group);
}

// A mesh instance below another draws its own meshes with its own material, when the scene's
// walk reaches it, and nothing when it is not visible.
TEST_F(MeshRendererTest, ChildInstancesDrawTheirOwnMeshesWithTheirOwnMaterial) {
    for (bool childVisible : {true, false}) {
        LitSquare square;
        // The parent uses its own Cook-Torrance technique while the child's default material gives
        // BlinnPhong. The technique therefore tells whose draw follows.
        square.instance.getMaterial().technique = "SolidObjectCookTorrance";
        std::unique_ptr<Mesh> childMesh(newSquareMesh());
        MeshInstance child(childMesh.get());
        child.visible = childVisible;
        square.instance.addChild(&child);

        std::vector<std::string> calls = only(drawCalls(square, 0.0f), {"SetTechnique", "DrawIndexedPrimitive"});
        for (std::string& call : calls) {
            if (call.rfind("DrawIndexedPrimitive", 0) == 0) call = "DrawIndexedPrimitive";
        }
        std::vector<std::string> expected = {"SetTechnique(\"SolidObjectCookTorrance\")", "DrawIndexedPrimitive"};
        if (childVisible) {
            // A visible child is drawn before its parent, so its pair comes first.
            expected.insert(expected.begin(), {"SetTechnique(\"SolidObjectBlinnPhong\")", "DrawIndexedPrimitive"});
        }
        EXPECT_EQ(calls, expected) << "child visible " << childVisible;
        square.instance.removeChild(&child);
    }
}

TEST_F(MeshRendererTest, TheVelocityBufferIsBoundOnlyWhenTheSceneHasOne) {
    for (bool velocity : {false, true}) {
        LitSquare square;
        // With a velocity buffer, the scene binds velocityScale 1 and target 1. Target 1 is bound
        // before targets 3 and 2 and unbound before them.
        square.scene.setVelocityBuffer(velocity);
        const std::vector<std::string> calls =
            only(drawCalls(square, 0.0f), {"SetRenderTarget(", "SetFloat(\"velocityScale\""});
        std::vector<std::string> expected = {"SetRenderTarget(3, ptr)", "SetRenderTarget(2, ptr)",
                                             "SetRenderTarget(3, NULL)", "SetRenderTarget(2, NULL)"};
        if (velocity) {
            expected = {"SetFloat(\"velocityScale\", 1)", "SetRenderTarget(1, ptr)", "SetRenderTarget(3, ptr)",
                        "SetRenderTarget(2, ptr)", "SetRenderTarget(1, NULL)", "SetRenderTarget(3, NULL)",
                        "SetRenderTarget(2, NULL)"};
        }
        EXPECT_EQ(calls, expected) << "velocity " << velocity;
    }
}

}  // namespace
