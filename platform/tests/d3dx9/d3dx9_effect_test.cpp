// ID3DXEffect: parameters by name, techniques and passes, state save and restore, creation.
#include "d3dx9_test_support.h"

#include <d3d9/gl_bridge.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using d3dx9test::DeviceTest;

// The effect the fixture compiles for every test. It declares a nested struct, an array of ten
// structs, an array of eight matrices, a float3x3, defaults on tint and radius, a texture and a
// parameter no shader reads. Pass p0 of First assigns ZWriteEnable twice, false then true, so a
// test can see which assignment wins. First has two passes, Second one and Third three, and First
// is the technique an effect starts on.
const char* const kEffect = R"(struct Material { float4 ambient; float specularPower; };
struct PointLight { float3 position; float4 color; float attConst; float attLin; float attQuad; };
Material material;
PointLight pointLight[10];
float4x4 matrixPalette[8];
float4x4 worldViewProjection;
float3x3 basis;
float4 tint = {1, 0, 0, 1};
float3 eyePos;
float radius = 0.25;
int pointLightAmount;
bool enableParallax;
texture tex { AddressU = Clamp; AddressV = Clamp; };
float readByNoShader;

technique First {
    pass p0 { VertexShader = vs; PixelShader = ps; ZWriteEnable = false; CullMode = None; SrcBlend = SrcAlpha;
              ZWriteEnable = true; }
    pass p1 { VertexShader = vs; PixelShader = ps; AlphaBlendEnable = true; DestBlend = One; ZFunc = Always; }
}
technique Second { pass p0 { VertexShader = vs; PixelShader = ps; } }
technique Third { pass a { VertexShader = vs; PixelShader = ps; } pass b { VertexShader = vs; PixelShader = ps; }
                  pass c { VertexShader = vs; PixelShader = ps; } }

glsl {
    void vs() { gl_Position = worldViewProjection * POSITION0; }
    void ps() { COLOR0 = tint * material.ambient + pointLight[pointLightAmount].color * texture(tex, vec2(0.5)); }
}
)";

// Gives each test a freshly compiled effect on the base fixture's device, plus small readers for
// parameter floats and device render states.
class EffectTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // If the assertion fails, SetUp returns early and leaves effect null; TearDown's null
        // check covers that case.
        effect = compile(kEffect);
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        // The effect is released here, before the base fixture's TearDown runs.
        if (effect != nullptr) effect->Release();
        DeviceTest::TearDown();
    }

    std::vector<float> floats(const char* name, UINT count) {
        // The vector starts filled with -1 so that any element the call leaves unwritten shows as
        // -1 rather than as a plausible zero. The parameter name is streamed into the failure
        // message.
        std::vector<float> values(count, -1.0f);
        EXPECT_EQ(effect->GetFloatArray(name, values.data(), count), D3D_OK) << name;
        return values;
    }
    DWORD renderState(D3DRENDERSTATETYPE state) {
        // If GetRenderState fails, the EXPECT records the failure and the method returns 0.
        DWORD value = 0;
        EXPECT_EQ(device->GetRenderState(state, &value), D3D_OK);
        return value;
    }

    ID3DXEffect* effect = nullptr;
};

TEST_F(EffectTest, ValuesSetByNameReadBack) {
    float radius = 0;
    EXPECT_EQ(effect->GetFloat("radius", &radius), D3D_OK);
    EXPECT_FLOAT_EQ(radius, 0.25f);  // initial value

    const D3DXVECTOR4 ambient(0.1f, 0.2f, 0.3f, 0.4f);
    // A struct member is reached by a dotted path from the parameter name.
    ASSERT_EQ(effect->SetVector("material.ambient", &ambient), D3D_OK);
    EXPECT_EQ(floats("material.ambient", 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));

    const float position[3] = {1, 2, 3};
    // An array element is indexed first and its member named after it.
    ASSERT_EQ(effect->SetFloatArray("pointLight[3].position", position, 3), D3D_OK);
    EXPECT_EQ(floats("pointLight[3].position", 3), (std::vector<float>{1, 2, 3}));
    // The neighbouring element still reads as zeros. The write did not spill past element 3, and
    // an unset parameter without a default reads as zero.
    EXPECT_EQ(floats("pointLight[2].position", 3), (std::vector<float>{0, 0, 0}));

    D3DXMATRIX palette;
    // Fills the matrix row by row with m[i / 4][i % 4] = i, so row r holds 4r through 4r + 3. For
    // example, m[2][1] = 9.
    for (int i = 0; i < 16; ++i) palette.m[i / 4][i % 4] = float(i);
    ASSERT_EQ(effect->SetMatrix("matrixPalette[7]", &palette), D3D_OK);
    D3DXMATRIX back;
    ASSERT_EQ(effect->GetMatrix("matrixPalette[7]", &back), D3D_OK);
    // The byte comparison shows that GetMatrix returns exactly the layout SetMatrix was given.
    EXPECT_EQ(std::memcmp(&back, &palette, sizeof back), 0);

    // SetVector on a float3 takes x, y, z; GetVector gives w = 0.
    const D3DXVECTOR4 eye(4, 5, 6, 7);
    ASSERT_EQ(effect->SetVector("eyePos", &eye), D3D_OK);
    D3DXVECTOR4 eyeBack;
    ASSERT_EQ(effect->GetVector("eyePos", &eyeBack), D3D_OK);
    EXPECT_EQ(std::vector<float>({eyeBack.x, eyeBack.y, eyeBack.z, eyeBack.w}), (std::vector<float>{4, 5, 6, 0}));

    // SetMatrix on a float3x3 takes the upper-left 3 × 3.
    ASSERT_EQ(effect->SetMatrix("basis", &palette), D3D_OK);
    // Rows 0 to 2, columns 0 to 2 of the palette are 0 1 2, 4 5 6 and 8 9 10, read in that row
    // order.
    EXPECT_EQ(floats("basis", 9), (std::vector<float>{0, 1, 2, 4, 5, 6, 8, 9, 10}));

    // A whole struct by value, and an array element of a struct by its floats.
    const float material[5] = {1, 1, 1, 1, 32};
    // Material packs as four ambient floats plus specularPower, five floats or 20 bytes, which
    // matches sizeof material.
    ASSERT_EQ(effect->SetValue("material", material, sizeof material), D3D_OK);
    EXPECT_EQ(floats("material.specularPower", 1), (std::vector<float>{32}));
    // A PointLight flattens to 3 position, 4 colour and 3 attenuation floats, ten in all, so the
    // last value lands in attQuad.
    const float light[10] = {9, 9, 9, 1, 0, 0, 1, 1, 0.5f, 0.25f};
    ASSERT_EQ(effect->SetFloatArray("pointLight[9]", light, 10), D3D_OK);
    EXPECT_EQ(floats("pointLight[9].attQuad", 1), (std::vector<float>{0.25f}));

    INT amount = 0;
    BOOL parallax = FALSE;
    ASSERT_EQ(effect->SetInt("pointLightAmount", 7), D3D_OK);
    // Any nonzero BOOL is stored as TRUE, which is why 5 reads back as TRUE.
    ASSERT_EQ(effect->SetBool("enableParallax", 5), D3D_OK);
    EXPECT_EQ(effect->GetInt("pointLightAmount", &amount), D3D_OK);
    EXPECT_EQ(effect->GetBool("enableParallax", &parallax), D3D_OK);
    EXPECT_EQ(amount, 7);
    EXPECT_EQ(parallax, TRUE);

    // Declared but read by no shader: still a parameter.
    EXPECT_EQ(effect->SetFloat("readByNoShader", 2.0f), D3D_OK);
}

TEST_F(EffectTest, BadNamesIndicesAndTypesFailAndChangeNothing) {
    const D3DXVECTOR4 vector(1, 2, 3, 4);
    D3DXMATRIX matrix{};
    const float many[4] = {5, 6, 7, 8};
    // Snapshots of three parameters taken before the bad calls, so the test can show afterwards
    // that no failed call wrote anything.
    const float before = floats("radius", 1)[0];
    const std::vector<float> positionBefore = floats("pointLight[3].position", 3);
    const std::vector<float> tintBefore = floats("tint", 4);

    // Every call runs while the array is initialised, in order, before any result is checked.
    const struct {
        const char* what;
        HRESULT result;
    } cases[] = {
        {"undeclared", effect->SetFloat("radiuz", 1.0f)},
        {"null name", effect->SetFloat(nullptr, 1.0f)},
        {"index past the end", effect->SetFloatArray("pointLight[10].position", many, 3)},
        {"index past the end of a matrix array", effect->SetMatrix("matrixPalette[8]", &matrix)},
        {"member of no struct", effect->SetFloat("radius.x", 1.0f)},
        {"float on a float4", effect->SetFloat("tint", 1.0f)},
        {"int on a float", effect->SetInt("radius", 1)},
        {"bool on an int", effect->SetBool("pointLightAmount", TRUE)},
        {"matrix on a float4", effect->SetMatrix("tint", &matrix)},
        {"vector on a matrix", effect->SetVector("matrixPalette[0]", &vector)},
        {"vector on a struct", effect->SetVector("pointLight[3]", &vector)},
        {"more floats than the parameter has", effect->SetFloatArray("pointLight[3].position", many, 4)},
        {"floats on an int", effect->SetFloatArray("pointLightAmount", many, 1)},
        {"texture on a float", effect->SetTexture("radius", nullptr)},
        {"value of the wrong size", effect->SetValue("tint", many, 12)},
        {"value on a texture", effect->SetValue("tex", many, 8)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, D3DERR_INVALIDCALL) << c.what;
    EXPECT_EQ(floats("radius", 1)[0], before);
    EXPECT_EQ(floats("pointLight[3].position", 3), positionBefore);
    EXPECT_EQ(floats("tint", 4), tintBefore);
    FLOAT five[5];
    // Reading also checks the shape. GetFloat on a float4 fails, and asking for five floats from a
    // four-float parameter fails.
    EXPECT_EQ(effect->GetFloat("tint", five), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->GetFloatArray("tint", five, 5), D3DERR_INVALIDCALL);
}

TEST_F(EffectTest, TexturesAreHeldUntilReplaced) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(effect->SetTexture("tex", texture), D3D_OK);
    // A count of 1 after the test's own release shows that the effect took a reference of its own
    // in SetTexture.
    EXPECT_EQ(texture->Release(), 1u);  // the effect's reference remains
    IDirect3DBaseTexture9* bound = nullptr;
    // GetTexture hands back a reference, which the next line gives up.
    ASSERT_EQ(effect->GetTexture("tex", &bound), D3D_OK);
    EXPECT_EQ(bound, static_cast<IDirect3DBaseTexture9*>(texture));
    bound->Release();
    ASSERT_EQ(effect->SetTexture("tex", nullptr), D3D_OK);
    ASSERT_EQ(effect->GetTexture("tex", &bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
}

TEST_F(EffectTest, TechniquesGivePassCounts) {
    // Before any SetTechnique, the current technique is the first one declared.
    EXPECT_STREQ(effect->GetCurrentTechnique(), "First");
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 2u);
    ASSERT_EQ(effect->End(), D3D_OK);

    EXPECT_EQ(effect->SetTechnique("Third"), D3D_OK);
    // An unknown name and a null name both fail and leave the current technique at Third.
    EXPECT_EQ(effect->SetTechnique("Fourth"), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetTechnique(nullptr), D3DERR_INVALIDCALL);
    EXPECT_STREQ(effect->GetCurrentTechnique(), "Third");
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 3u);
    ASSERT_EQ(effect->End(), D3D_OK);
}

TEST_F(EffectTest, PassStatesApplyAtBeginPassAndEndRestoresThem) {
    // Starting from FALSE lets the test tell pass p0's final TRUE apart from the value End
    // restores.
    ASSERT_EQ(device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3D_OK);
    const DWORD cull = renderState(D3DRS_CULLMODE), src = renderState(D3DRS_SRCBLEND),
                blend = renderState(D3DRS_ALPHABLENDENABLE), dest = renderState(D3DRS_DESTBLEND),
                zfunc = renderState(D3DRS_ZFUNC);
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    // Begin alone sets no state and binds no program; pass states wait for BeginPass.
    EXPECT_EQ(renderState(D3DRS_CULLMODE), cull);  // nothing before BeginPass
    EXPECT_EQ(d3d9gl::currentShaderBinding(device), nullptr);

    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    EXPECT_EQ(renderState(D3DRS_ZWRITEENABLE), DWORD(TRUE));  // the last of two assignments
    EXPECT_EQ(renderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_EQ(renderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_NE(d3d9gl::currentShaderBinding(device), nullptr);
    ASSERT_EQ(effect->EndPass(), D3D_OK);

    ASSERT_EQ(effect->BeginPass(1), D3D_OK);
    EXPECT_EQ(renderState(D3DRS_ALPHABLENDENABLE), DWORD(TRUE));
    EXPECT_EQ(renderState(D3DRS_DESTBLEND), DWORD(D3DBLEND_ONE));
    EXPECT_EQ(renderState(D3DRS_ZFUNC), DWORD(D3DCMP_ALWAYS));
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);

    // End puts back the value each state held at Begin, including the FALSE set before Begin, and
    // clears the shader binding.
    EXPECT_EQ(renderState(D3DRS_ZWRITEENABLE), DWORD(FALSE));
    EXPECT_EQ(renderState(D3DRS_CULLMODE), cull);
    EXPECT_EQ(renderState(D3DRS_SRCBLEND), src);
    EXPECT_EQ(renderState(D3DRS_ALPHABLENDENABLE), blend);
    EXPECT_EQ(renderState(D3DRS_DESTBLEND), dest);
    EXPECT_EQ(renderState(D3DRS_ZFUNC), zfunc);
    EXPECT_EQ(d3d9gl::currentShaderBinding(device), nullptr);

    // Without saving, the pass's states and program stay.
    ASSERT_EQ(effect->Begin(&passes, D3DXFX_DONOTSAVESTATE), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
    EXPECT_EQ(renderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_NE(d3d9gl::currentShaderBinding(device), nullptr);
}

TEST_F(EffectTest, CallsOutOfOrderFail) {
    UINT passes = 0;
    // Each of the next calls is made before Begin. Only CommitChanges succeeds; the others need an
    // open Begin or pass.
    EXPECT_EQ(effect->CommitChanges(), D3D_OK);  // outside a pass: nothing to do
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->EndPass(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->End(), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    // Begin cannot be nested.
    EXPECT_EQ(effect->Begin(&passes, 0), D3DERR_INVALIDCALL);
    // First has passes 0 and 1 only, so index 2 is out of range.
    EXPECT_EQ(effect->BeginPass(2), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    // A second BeginPass while a pass is open fails.
    EXPECT_EQ(effect->BeginPass(1), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->CommitChanges(), D3D_OK);

    // A technique switch inside an open pass takes effect at the next Begin.
    EXPECT_EQ(effect->SetTechnique("Third"), D3D_OK);
    EXPECT_EQ(effect->EndPass(), D3D_OK);
    // Pass 1 still refers to the technique Begin chose. The switch to Third only shows at the next
    // Begin, which reports three passes.
    EXPECT_EQ(effect->BeginPass(1), D3D_OK);
    EXPECT_EQ(effect->EndPass(), D3D_OK);
    EXPECT_EQ(effect->End(), D3D_OK);
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 3u);
    EXPECT_EQ(effect->End(), D3D_OK);
}

TEST_F(EffectTest, CallsAreTracedAndFaultsInjected) {
    layer::setTraceEnabled(true);
    // The injected fault answers only the next matching call: the retry of SetFloat below
    // succeeds.
    layer::injectFault("SetFloat", E_FAIL);
    EXPECT_EQ(effect->SetFloat("radius", 0.5f), E_FAIL);
    // The faulted SetFloat left radius at its default. This read goes through GetFloatArray, which
    // is why that call is the first line of the trace.
    EXPECT_EQ(floats("radius", 1)[0], 0.25f);
    EXPECT_EQ(effect->SetFloat("radius", 0.5f), D3D_OK);
    EXPECT_EQ(effect->SetTechnique("Second"), D3D_OK);
    layer::injectFault("Begin", D3DERR_INVALIDCALL);
    UINT passes = 0;
    EXPECT_EQ(effect->Begin(&passes, 0), D3DERR_INVALIDCALL);
    // BeginPass fails because the faulted Begin opened nothing. Failing on its own, unlike a
    // faulted call, it is still recorded.
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);  // the faulted Begin did nothing
    // Calls answered by a fault are not recorded.
    const std::vector<std::string> expected = {"GetFloatArray(\"radius\", 1)", "SetFloat(\"radius\", 0.5)",
                                               "SetTechnique(\"Second\")", "BeginPass(0)"};
    EXPECT_EQ(layer::traceLines(), expected);
}

// The smallest technique. Each test case appends its own glsl block defining vs and ps.
const char* const kOnePass = "technique T { pass { VertexShader = vs; PixelShader = ps; } }\n";

// Source given from memory is named "memory" in messages, followed by the line in parentheses.
// Each case checks that the error text starts with the expected prefix and stays under 600 bytes.
TEST_F(DeviceTest, CompileErrorsNameFileAndLine) {
    const struct {
        std::string source;
        std::string start;
    } cases[] = {
        {"float4 c;\ntechnique T { pass { VertexShader = vs; PixelShader = ps; } }\nglsl {\n"
         "void vs() { gl_Position = vec4(0); }\nvoid ps() { COLOR0 = c + undefinedThing; }\n}\n",
         "memory(5): error: "},
        {"float4 c;\nflaot4 d;\n", "memory(2): error: unknown type 'flaot4'"},
        {"technique T {\n pass { VertexShader = vs; PixelShader = nowhere; }\n}\nglsl { void vs() { } }\n",
         "memory(2): error: no GLSL function 'nowhere'"},
        {"float input;\ntechnique T { pass { VertexShader = vs; PixelShader = ps; } }\n"
         "glsl { void vs() { gl_Position = vec4(0); } void ps() { COLOR0 = vec4(1); } }\n",
         "memory(1): error: "},
        // Refused by the language, before any GL work or allocation.
        {"struct A { float4x4 m[4096]; };\nstruct B { A a[4096]; };\nB b;\n" + std::string(kOnePass),
         "memory(2): error: struct 'B' is too large"},
        // A compiler line number beyond any line goes to the pass.
        {std::string(kOnePass) + "glsl {\nvoid vs() {\n#line 4000000000\n gl_Position = vec4(undefinedThing); }\n"
                                 "void ps() { COLOR0 = vec4(1); } }\n",
         "memory(1): error: "},
        // A compiler message of 40 KB is cut short.
        {std::string(kOnePass) + "glsl {\nvoid vs() { gl_Position = vec4(" + std::string(40000, 'a') +
             "); }\nvoid ps() { COLOR0 = vec4(1); } }\n",
         "memory(3): error: "},
    };
    for (const auto& c : cases) {
        std::string errors;
        ID3DXEffect* effect = compile(c.source, &errors);
        EXPECT_EQ(effect, nullptr);
        // rfind with position 0 returns 0 only when the text starts with the expected prefix.
        EXPECT_EQ(errors.rfind(c.start, 0), 0u) << errors;
        EXPECT_LT(errors.size(), 600u);
    }
}

TEST_F(DeviceTest, CompileErrorsAlsoGoToStandardError) {
    const std::string source = "float4 c;\nflaot4 d;\n";
    // Compiles the same broken source twice, without and with an error buffer, to show the message
    // reaches standard error either way.
    for (bool withBuffer : {false, true}) {
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* buffer = nullptr;
        testing::internal::CaptureStderr();
        const HRESULT hr = D3DXCreateEffect(device, source.data(), UINT(source.size()), nullptr, nullptr, 0, nullptr,
                                            &effect, withBuffer ? &buffer : nullptr);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(printed, "memory(2): error: unknown type 'flaot4'\n");
        if (withBuffer) {
            // The buffer holds the same text as standard error, trailing newline included.
            EXPECT_EQ(d3dx9test::bufferText(buffer), printed);
        }
        if (buffer != nullptr) buffer->Release();
    }
}

TEST_F(DeviceTest, CreateEffectWithoutDataFails) {
    // A non-null sentinel, so the test can see that a failing create writes null to the output
    // pointer.
    auto* stale = reinterpret_cast<ID3DXEffect*>(0x1);
    ID3DXEffect* effect = stale;
    ID3DXBuffer* errors = nullptr;
    EXPECT_TRUE(FAILED(D3DXCreateEffect(device, nullptr, 0, nullptr, nullptr, 0, nullptr, &effect, &errors)));
    EXPECT_EQ(effect, nullptr);
    effect = stale;
    // A real source with a size of 0 fails as well. errors stays null because neither call fills
    // in a buffer.
    EXPECT_TRUE(FAILED(D3DXCreateEffect(device, kEffect, 0, nullptr, nullptr, 0, nullptr, &effect, nullptr)));
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(errors, nullptr);
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the text byte for byte; the parent folder is created first.
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(DeviceTest, EffectsFromFilesReloadAndNameTheFile) {
    const std::filesystem::path folder = "d3dx9_effect_files";
    writeFile(folder / "scene.fx", kEffect);
    ID3DXEffect* first = nullptr;
    // The path uses a backslash separator. The error message below reports the same folder with a
    // forward slash.
    ASSERT_EQ(D3DXCreateEffectFromFileW(device, L"d3dx9_effect_files\\scene.fx", nullptr, nullptr, 0, nullptr,
                                        &first, nullptr),
              D3D_OK);
    ASSERT_NE(first, nullptr);

    // Reloaded after an edit: the new effect has the new technique, the old one still works.
    std::string edited = kEffect;
    // "technique Second" is 16 characters, so exactly that name is replaced.
    edited.replace(edited.find("technique Second"), 16, "technique Fourth");
    writeFile(folder / "scene.fx", edited);
    ID3DXEffect* second = nullptr;
    ASSERT_EQ(D3DXCreateEffectFromFileA(device, "d3dx9_effect_files\\scene.fx", nullptr, nullptr,
                                        D3DXSHADER_NO_PRESHADER, nullptr, &second, nullptr),
              D3D_OK);
    EXPECT_EQ(second->SetTechnique("Fourth"), D3D_OK);
    // The first effect keeps the techniques it was compiled with, and its Begin and End still work
    // after the file changed.
    EXPECT_EQ(first->SetTechnique("Fourth"), D3DERR_INVALIDCALL);
    UINT passes = 0;
    EXPECT_EQ(first->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(first->End(), D3D_OK);
    first->Release();
    second->Release();

    writeFile(folder / "broken.fx", "float a;\n\nfloat a;\n");
    ID3DXEffect* broken = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_TRUE(FAILED(D3DXCreateEffectFromFileA(device, "d3dx9_effect_files\\broken.fx", nullptr, nullptr, 0,
                                                 nullptr, &broken, &errors)));
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(d3dx9test::bufferText(errors).rfind("d3dx9_effect_files/broken.fx(3): error: ", 0), 0u)
        << d3dx9test::bufferText(errors);
    if (errors != nullptr) errors->Release();

    errors = nullptr;
    // A missing file fails without producing an error buffer.
    EXPECT_TRUE(FAILED(D3DXCreateEffectFromFileW(device, L"d3dx9_effect_files\\missing.fx", nullptr, nullptr, 0,
                                                 nullptr, &broken, &errors)));
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(errors, nullptr);
}

TEST_F(DeviceTest, CompiledFormLoadsFromFileAndMemory) {
    // A compiled effect from the folder named by D3DX9_TEST_EFFECTS, loaded both from its bytes
    // and by path. Each copy must expose BloomEffect with two passes and a settable radius.
    const std::string compiled = std::string(D3DX9_TEST_EFFECTS) + "/d3dx9_round_trip.fxo";
    std::ifstream file(compiled, std::ios::binary);
    ASSERT_TRUE(file) << compiled;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    ID3DXEffect* fromMemory = nullptr;
    ASSERT_EQ(D3DXCreateEffect(device, bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr, &fromMemory,
                               nullptr),
              D3D_OK);
    const std::wstring wide(compiled.begin(), compiled.end());
    ID3DXEffect* fromFile = nullptr;
    ASSERT_EQ(D3DXCreateEffectFromFileW(device, wide.c_str(), nullptr, nullptr, 0, nullptr, &fromFile, nullptr),
              D3D_OK);
    // The loop releases each effect after checking it.
    for (ID3DXEffect* effect : {fromMemory, fromFile}) {
        UINT passes = 0;
        EXPECT_EQ(effect->SetTechnique("BloomEffect"), D3D_OK);
        EXPECT_EQ(effect->Begin(&passes, 0), D3D_OK);
        EXPECT_EQ(passes, 2u);
        EXPECT_EQ(effect->End(), D3D_OK);
        EXPECT_EQ(effect->SetFloat("radius", 0.1f), D3D_OK);
        effect->Release();
    }
}

TEST(EffectCompiler, ToolRejectsABrokenEffect) {
    // The arrays that multiply out are refused by the tool as at run time, before any GL work.
    writeFile("d3dx9_fxc_inputs/multiplied_arrays.fx",
              "struct A { float4x4 m[4096]; };\nstruct B { A a[4096]; };\nB b;\n" + std::string(kOnePass));
    // Removes any fifo left by an earlier run, since mkfifo fails if the path already exists.
    std::filesystem::remove("d3dx9_fxc_inputs/fifo.fx");
    ASSERT_EQ(mkfifo("d3dx9_fxc_inputs/fifo.fx", 0600), 0);  // no writer: must not be waited on
    const struct {
        std::string input;
        std::string message;
    } cases[] = {
        {d3dx9test::dataPath("d3dx9_broken.fx"), "d3dx9_broken.fx(6): error: "},
        {"d3dx9_fxc_inputs/multiplied_arrays.fx", "multiplied_arrays.fx(2): error: struct 'B' is too large"},
        {"d3dx9_fxc_inputs/fifo.fx", "effect \"d3dx9_fxc_inputs/fifo.fx\": not a regular file"},
    };
    for (const auto& c : cases) {
        const std::string output = "d3dx9_broken_effect.txt";
        // timeout bounds a tool that hangs, and the tool's standard error is written to output.
        // Only its first line is checked.
        const std::string command =
            "timeout 60 " + std::string(ORVEL_FXC) + " " + c.input + " d3dx9_broken.fxo 2> " + output;
        EXPECT_NE(std::system(command.c_str()), 0);
        std::ifstream messages(output);
        std::string first;
        std::getline(messages, first);
        EXPECT_NE(first.find(c.message), std::string::npos) << first;
        // A failed run must leave no output file behind.
        EXPECT_FALSE(std::filesystem::exists("d3dx9_broken.fxo"));
    }
}

TEST(EffectCompiler, ToolWritesOutputNamesUpToTheLongestAFolderHolds) {
    const std::filesystem::path folder = "d3dx9_fxc_names";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    // Each output name is length - 4 'n' characters plus ".fxo", so the full names are 252 and 255
    // characters long.
    for (size_t length : {252u, 255u}) {
        const std::filesystem::path output = folder / (std::string(length - 4, 'n') + ".fxo");
        const std::string command = std::string(ORVEL_FXC) + " " + d3dx9test::dataPath("d3dx9_round_trip.fx") + " " +
                                    output.string();
        EXPECT_EQ(std::system(command.c_str()), 0) << length;
        EXPECT_TRUE(std::filesystem::exists(output)) << length;
    }
    // Only the outputs: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    std::filesystem::remove_all(folder);
}

}  // namespace
