/*
 * Checks how TShader handles its effect's calls through the test layer. The cases are setters on
 * parameters the effect lacks, effect methods made to fail with layer::injectFault, the pairing of
 * begin and end along with the destructor's end, setTechnique, the parameters bound from a camera,
 * and a shader whose data file is missing. outputOf collects failed-call texts, assertion counts
 * and log lines, and callsOf collects the calls made in order; in each failing case the shader
 * reports the failure and keeps going.
 */
#include "core/matrix.h"
#include "core/matrix_kinds.h"
#include "effects_support.h"
#include "gfx/camera.h"
#include "gfx/effecthandler.h"
#include "gfx/tshader.h"

#include <layer/trace.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace orvel;
using namespace effecttest;

namespace {

class ShaderTest : public EffectTest {
protected:
    // Every test starts with Shader.fxo declaring the camera form's parameters on top of
    // effectSource's own, so binding a camera fails nothing.
    void SetUp() override {
        EffectTest::SetUp();
        writeDataFile("Shader.fxo",
                      effectSource("float4x4 viewProjection;\nfloat4x4 projection;\nfloat4x4 projectionInv;\n"
                                   "float z_far;\nfloat z_near;\n"));
    }
};

// Pairs the text a failing setter reports with a call that makes that setter fail.
struct ReportedCall {
    const char* text;
    std::function<void(TShader&)> call;
};

TEST_F(ShaderTest, ParametersTheEffectLacksAreReportedWithTheSettersCallTexts) {
    TShader shader(FileName("Shader.fxo"), "Plain");
    Vector3 v3(1.0f, 2.0f, 3.0f);
    Vector4 v4(1.0f, 2.0f, 3.0f, 4.0f);
    const Matrix m;
    const std::vector<ReportedCall> setters = {
        {"effect->SetInt( name.c_str(), value )", [](TShader& s) { s.setInt("none", 1); }},
        {"effect->SetBool( name.c_str(), value )", [](TShader& s) { s.setBool("none", true); }},
        {"effect->SetFloat( name.c_str(), value )", [](TShader& s) { s.setFloat("none", 1.0f); }},
        {"effect->SetFloatArray ( name.c_str(), reinterpret_cast<float*>(&vec), 3 )",
         [&](TShader& s) { s.setFloat3("none", v3); }},
        {"effect->SetVector ( name.c_str(), reinterpret_cast<D3DXVECTOR4*>(&vec) )",
         [&](TShader& s) { s.setVector("none", v4); }},
        {"effect->SetMatrix ( name.c_str(), reinterpret_cast<D3DXMATRIX*>(&const_cast<MAT&>(mat)) )",
         [&](TShader& s) { s.setMatrix("none", m); }},
        {"effect->SetTexture ( name.c_str(), texture ? texture->getD3DInstance() : NULL )",
         [](TShader& s) { s.setTexture("none", nullptr); }},
    };
    for (const ReportedCall& setter : setters) {
        SCOPED_TRACE(setter.text);
        // Each setter on the undeclared name reports its own call text once and raises one
        // assertion.
        const Output output = outputOf([&] { setter.call(shader); });
        EXPECT_EQ(output.failedCalls, std::vector<std::string>{setter.text});
        EXPECT_EQ(output.assertions, 1);
    }

    // The declared parameters take the same calls.
    const Output declared = outputOf([&] {
        shader.setInt("count", 1);
        shader.setBool("flag", true);
        shader.setFloat("amount", 1.0f);
        shader.setFloat3("offset", v3);
        shader.setVector("tint", v4);
        shader.setMatrix("transform", m);
        shader.setTexture("tex", nullptr);
    });
    EXPECT_TRUE(declared.failedCalls.empty());
}

TEST_F(ShaderTest, FailedEffectCallsAreReportedWithTheirCallTextsAndTheShaderGoesOn) {
    TShader shader(FileName("Shader.fxo"), "Plain");
    const std::vector<std::pair<const char*, const char*>> faults = {
        {"SetTechnique", "effect->SetTechnique( techniqueName.c_str() )"},
        {"Begin", "effect->Begin ( &ret, 0 )"},
        {"BeginPass", "effect->BeginPass( pass )"},
        {"CommitChanges", "effect->CommitChanges()"},
        {"EndPass", "effect->EndPass ( )"},
        {"End", "effect->End()"},
    };
    // Every effect method that the begin-to-end sequence uses returns D3DERR_INVALIDCALL, so each
    // step reports in call order, with begin reporting SetTechnique and then Begin.
    for (const auto& [method, text] : faults) layer::injectFault(method, D3DERR_INVALIDCALL);

    const Output output = outputOf([&] {
        shader.begin();
        shader.beginPass(0);
        shader.commitChanges();
        shader.endPass();
        shader.end();
    });
    std::vector<std::string> texts;
    for (const auto& fault : faults) texts.push_back(fault.second);
    EXPECT_EQ(output.failedCalls, texts);

    // Begun despite the failed begin, ended despite the failed end: the next begin begins again.
    EXPECT_EQ(callsOf([&] { shader.begin(); }), (std::vector<std::string>{"SetTechnique(\"Plain\")", "Begin(ptr"}));
}

// begin sets the technique, begins and returns the pass count, 2 for TwoPass; a second begin while
// begun makes no call and returns 0, end calls End only while begun, and destroying a begun shader
// ends it.
TEST_F(ShaderTest, BeginAndEndPairUpAndTheDestructorEndsABegunShader) {
    auto shader = std::make_unique<TShader>(FileName("Shader.fxo"), "TwoPass");

    UINT passes = 0;
    EXPECT_EQ(callsOf([&] { passes = shader->begin(); }),
              (std::vector<std::string>{"SetTechnique(\"TwoPass\")", "Begin(ptr"}));
    EXPECT_EQ(passes, 2u);
    EXPECT_TRUE(callsOf([&] { EXPECT_EQ(shader->begin(), 0u); }).empty());
    EXPECT_EQ(callsOf([&] { shader->end(); }), std::vector<std::string>{"End()"});
    EXPECT_TRUE(callsOf([&] { shader->end(); }).empty());

    shader->begin();
    EXPECT_EQ(callsOf([&] { shader.reset(); }), std::vector<std::string>{"End()"});
}

// setTechnique calls the effect at once, and a technique the effect lacks is not reported; the
// name is stored and the next begin uses it, giving 2 passes for TwoPass.
TEST_F(ShaderTest, SetTechniqueSelectsAtOnceUncheckedAndBeginUsesIt) {
    TShader shader(FileName("Shader.fxo"), "Plain");

    const Output output = outputOf([&] {
        EXPECT_EQ(callsOf([&] { shader.setTechnique("Nonexistent"); }),
                  std::vector<std::string>{"SetTechnique(\"Nonexistent\")"});
    });
    EXPECT_TRUE(output.failedCalls.empty());
    EXPECT_EQ(shader.getTechnique(), "Nonexistent");

    shader.setTechnique("TwoPass");
    EXPECT_EQ(shader.begin(), 2u);
}

// A camera of another projection kind than the perspective one.
class OrthoCamera : public TCamera {
public:
    Matrix getView() override { return Matrix(); }
    Matrix getProjection() override { return ScaleMatrix(Vector3(2.0f, 4.0f, 8.0f)); }
    Frustum getFrustum() override { return Frustum(); }
    Frustum getObjectFrustum(Matrix&) override { return Frustum(); }
    // A kind other than the perspective camera's, which makes the camera form skip z_far and
    // z_near.
    int getProjectionKind() override { return 1; }
};

TEST_F(ShaderTest, TheCameraFormBindsTheCamerasMatricesAndPerspectiveDepthRange) {
    PerspectiveCamera perspective(1.0f, 0.5f, 80.0f);
    OrthoCamera ortho;
    const std::vector<std::string> matrices = {"SetMatrix(\"viewProjection\"", "SetMatrix(\"projection\"",
                                               "SetMatrix(\"projectionInv\""};
    std::vector<std::string> withDepthRange = matrices;
    withDepthRange.push_back("SetFloat(\"z_far\"");
    withDepthRange.push_back("SetFloat(\"z_near\"");
    EffectHandler::instance()->getEffect(FileName("Shader.fxo"));  // compiled before the calls are counted

    // A perspective camera adds z_far and z_near after the three matrices, the ortho camera sets
    // only the matrices, and a null camera sets nothing.
    EXPECT_EQ(callsOf([&] { TShader s(FileName("Shader.fxo"), "Plain", &perspective); }), withDepthRange);
    EXPECT_EQ(callsOf([&] { TShader s(FileName("Shader.fxo"), "Plain", &ortho); }), matrices);
    EXPECT_TRUE(callsOf([&] { TShader s(FileName("Shader.fxo"), "Plain", static_cast<TCamera*>(nullptr)); }).empty());

    TShader bound(FileName("Shader.fxo"), "Plain", &perspective);
    ID3DXEffect* effect = EffectHandler::instance()->find("Shader.fxo")->effect;
    float zFar = 0.0f;
    D3DXMATRIX projectionInv;
    effect->GetFloat("z_far", &zFar);
    effect->GetMatrix("projectionInv", &projectionInv);
    // 80 is the perspective camera's third constructor argument, read back as z_far.
    EXPECT_EQ(zFar, 80.0f);
    const Matrix expected = perspective.getProjection().inverse();
    // memcmp compares bytes, so projectionInv must be exactly what Matrix::inverse gives for the
    // camera's projection, not merely close to it.
    EXPECT_EQ(0, std::memcmp(&projectionInv, &expected, sizeof(expected)));
}

TEST_F(ShaderTest, AShaderWithoutAnEffectReportsEachCheckedCallAndGoesOn) {
    std::unique_ptr<TShader> shader;
    // Nowhere.fxo is never written, so the shader has no effect; building it inside outputOf keeps
    // its compile failure out of the output checked below.
    outputOf([&] { shader = std::make_unique<TShader>(FileName("Nowhere.fxo"), "Plain"); });

    const Output output = outputOf([&] {
        EXPECT_EQ(shader->begin(), 0u);
        shader->setFloat("amount", 1.0f);
        shader->setTechnique("Other");
        shader->end();
    });
    // begin reports SetTechnique and Begin and returns 0, while setFloat and end each report once;
    // setTechnique reports nothing, since it is unchecked.
    EXPECT_EQ(output.failedCalls, (std::vector<std::string>{"effect->SetTechnique( techniqueName.c_str() )",
                                                            "effect->Begin ( &ret, 0 )",
                                                            "effect->SetFloat( name.c_str(), value )",
                                                            "effect->End()"}));
    for (const std::string& line : output.log) {
        // Any error-name line that appears must name D3DERR_INVALIDCALL.
        if (line.rfind(" DXGetErrorString: ", 0) == 0) {
            EXPECT_EQ(line, " DXGetErrorString: \"D3DERR_INVALIDCALL\"");
        }
    }
}

}  // namespace
