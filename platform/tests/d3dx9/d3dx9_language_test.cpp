// The effect language without a device: parsing, parameter names and layout, stage sources.
#include <fx/compiled_form.h>
#include <fx/compiler_log.h>
#include <fx/diagnostics.h>
#include <fx/effect_parser.h>
#include <fx/glsl_source.h>
#include <fx/parameter_layout.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using fx::ValueKind;

const char* const kEffect = R"(// lit objects
struct Material { float4 ambient; float specularPower; };
struct PointLight { float3 position; float4 color; float attConst; float attLin; float attQuad; };
Material material = { {0.1, 0.2, 0.3, 1}, 16 };
PointLight pointLight[10];
float4x4 matrixPalette[8];
float3x3 normalMatrix;
float radius = 0.01f;
int pointLightAmount = 3;
bool enableParallax = true;
texture tex { AddressU = Clamp; MinFilter = Linear; MipFilter = Point; };

technique Lit {
    pass p0 {
        VertexShader = litVS; PixelShader = litPS;
        ZWriteEnable = true; CullMode = None; ZWriteEnable = false;
        ColorWriteEnable = Red | Green | Blue; SrcBlend = srcalpha; DestBlend = 6;
    }
    pass { VertexShader = litVS; PixelShader = litPS; }
}
technique Plain { pass p0 { VertexShader = litVS; PixelShader = litPS; } }

glsl {
    varying vec2 uv;
    vec4 shade(vec4 c) { return c * radius; }
    void litVS() { gl_Position = matrixPalette[0] * POSITION0; uv = TEXCOORD0.xy; }
    void litPS() { COLOR0 = shade(texture(tex, uv)); if (dFdx(uv.x) > 1.0) discard; }
}
)";

// Parses `text` and returns the model. A parse failure is only a non-fatal expectation that prints
// the diagnostic's line and message, so the returned model can be empty; the caller's ASSERTs on
// sizes then stop the test.
fx::EffectModel parsed(const char* text) {
    fx::EffectModel model;
    fx::Diagnostic error;
    EXPECT_TRUE(fx::parseEffect(text, &model, &error)) << error.line << ": " << error.message;
    return model;
}

TEST(EffectLanguage, ReadsDeclarationsTechniquesAndGlsl) {
    const fx::EffectModel model = parsed(kEffect);
    // Structs are kept in declaration order, so index 1 is the second struct declared.
    ASSERT_EQ(model.structs.size(), 2u);
    EXPECT_EQ(model.structs[1].name, "PointLight");
    // Eight parameters in declaration order: material, pointLight, matrixPalette, normalMatrix,
    // radius, pointLightAmount, enableParallax and tex.
    ASSERT_EQ(model.parameters.size(), 8u);
    EXPECT_EQ(model.parameters[1].field.arraySize, 10);
    EXPECT_EQ(model.parameters[1].field.type.kind, ValueKind::Struct);
    // A struct initializer is flattened in member order: the four ambient values, then
    // specularPower's 16.
    EXPECT_EQ(model.parameters[0].initialValue, (std::vector<double>{0.1, 0.2, 0.3, 1, 16}));
    // Index 6 is enableParallax, and `true` is stored as 1.
    EXPECT_EQ(model.parameters[6].initialValue, (std::vector<double>{1}));

    // Index 7 is the texture. Its block sets only AddressU, MinFilter and MipFilter, so every
    // state it leaves out keeps its default.
    const fx::SamplerSettings& sampler = model.parameters[7].sampler;
    EXPECT_EQ(sampler.addressU, DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(sampler.addressV, DWORD(D3DTADDRESS_WRAP));  // Direct3D's default
    EXPECT_EQ(sampler.minFilter, DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(sampler.mipFilter, DWORD(D3DTEXF_POINT));

    ASSERT_EQ(model.techniques.size(), 2u);
    const fx::PassDecl& pass = model.techniques[0].passes[0];
    EXPECT_EQ(pass.vertexShader, "litVS");
    EXPECT_EQ(pass.pixelShader, "litPS");
    // The pass records the line that holds its `pass p0` keyword.
    EXPECT_EQ(pass.line, 14);
    // One entry per state, holding its last assignment.
    const std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> expected = {
        {D3DRS_ZWRITEENABLE, 0}, {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_COLORWRITEENABLE, 7},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
    // ZWriteEnable is assigned true and later false, but it appears once, in the first position,
    // holding 0. Red | Green | Blue gives 7, the ORed D3DCOLORWRITEENABLE bits 1, 2 and 4. The
    // lower-case `srcalpha` still names D3DBLEND_SRCALPHA, and the bare number 6 is taken as
    // D3DBLEND_INVSRCALPHA.
    ASSERT_EQ(pass.states.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pass.states[i].state, expected[i].first);
        EXPECT_EQ(pass.states[i].value, expected[i].second);
    }
    // The second pass is declared without a name and gets the empty string.
    EXPECT_EQ(model.techniques[0].passes[1].name, "");
    ASSERT_EQ(model.glsl.size(), 1u);
    // firstLine is the line of the `glsl {` keyword, not of the first code inside the block.
    EXPECT_EQ(model.glsl[0].firstLine, 23);
}

// Concatenates `times` copies of `text`; zero or a negative count gives the empty string.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// `prefix` 0, `prefix` 1, ... each followed by `rest`.
std::string numbered(const std::string& prefix, const std::string& rest, int times) {
    // For example, numbered("texture d", ";\n", 3) gives "texture d0;\ntexture d1;\ntexture
    // d2;\n".
    std::string all;
    for (int i = 0; i < times; ++i) all += prefix + std::to_string(i) + rest;
    return all;
}

// A pass and a reduce function `r` for a derived texture.
const std::string kOnePass = "technique T { pass { VertexShader = v; PixelShader = p; } }\n"
                             "glsl { void v() {} void p() {} vec4 r(ivec2 t) { return vec4(t, 0, 1); } }\n";

TEST(EffectLanguage, ErrorsNameTheLine) {
    const struct {
        std::string source;
        int line;
        // Only a substring is compared. Numbers in messages print in a short exponent form, such
        // as 2.14748e+09 for 2147483648, one past the largest int. 0x1001 is 4097, one past the
        // largest array size.
        const char* message;
    } cases[] = {
        {"float4x4 m;\nflaot4 c;\n", 2, "unknown type 'flaot4'"},
        {"float a\nfloat b;\n", 2, "expected ';' before 'float'"},
        {"float3 v = {1, 2};\n", 1, "'v' needs 3 initial values, not 2"},
        {"struct S { texture t; };\n", 1, "a struct cannot hold a texture"},
        {"float a;\n\nfloat a;\n", 3, "parameter 'a' is already declared"},
        {"float a[0];\n", 1, "array size must be"},
        {"texture t { Filter = Linear; };\n", 1, "unknown sampler state 'Filter'"},
        {"technique T {\n pass {\n  VertexShader = v; PixelShader = p;\n  ZWrite = true;\n }\n}\n", 4,
         "unknown pass state 'ZWrite'"},
        {"technique T { pass {\n VertexShader = v; PixelShader = p; ZFunc = Sometimes; } }\n", 2,
         "'Sometimes' is no value of ZFunc"},
        {"technique T {\n pass { VertexShader = v; }\n}\n", 2, "a pass needs a VertexShader and a PixelShader"},
        {"technique T { }\n", 1, "technique 'T' has no pass"},
        {"float a;\n", 2, "the effect has no technique"},  // at the end of the file
        {"technique T { pass { VertexShader = v; PixelShader = p; } }\nglsl {\n void v() {\n", 2,
         "glsl block has no closing '}'"},
        {"@\n", 1, "unexpected '@'"},
        // Numbers and comments are read strictly.
        {"float a;\n/* open\n\n", 2, "comment has no closing '*/'"},
        {"technique T { pass { VertexShader = v; PixelShader = p; } }\nglsl { void v() {}\n/* open }\n", 3,
         "comment has no closing '*/'"},
        {"float a = 1.2.3.4;\n", 1, "malformed number '1.2.3.4'"},
        {"int a = 0x;\n", 1, "malformed number '0x'"},
        {"float a = 1e;\n", 1, "malformed number '1e'"},
        {"float a = 2x;\n", 1, "malformed number '2x'"},
        {"float a[0x1001];\n", 1, "array size must be a whole number from 1 to 4096"},
        {"float a = 1e400;\n", 1, "number '1e400' is out of range"},
        {"int i = 1e300;\n", 1, "initial value 1e+300 of 'i' is out of range of int"},
        {"int i = 2147483648;\n", 1, "initial value 2.14748e+09 of 'i' is out of range of int"},
        {"struct S { float f; int i; };\nS s = {1, 2147483648};\n", 2, "initial value 2.14748e+09 of 's'"},
        {"float f = -1e39;\n", 1, "initial value -1e+39 of 'f' is out of range of float"},
        {"float x" + std::string(300, 'x') + ";\n", 1, "name longer than 256 characters"},
        // State values are range-checked.
        {"technique T { pass { VertexShader = v; PixelShader = p; AlphaRef = 4294967296; } }\n", 1,
         "'4294967296' is no value of AlphaRef"},
        {"technique T { pass { VertexShader = v; PixelShader = p; AlphaRef = 256; } }\n", 1, "no value of AlphaRef"},
        {"technique T { pass { VertexShader = v; PixelShader = p; DestBlend = 12; } }\n", 1, "no value of DestBlend"},
        {"technique T { pass { VertexShader = v; PixelShader = p; ColorWriteEnable = 16; } }\n", 1,
         "no value of ColorWriteEnable"},
        {"texture t { MipFilter = Anisotropic; };\n", 1, "'Anisotropic' is no value of MipFilter"},
        // A texture the effect makes names an ordinary texture parameter and a function.
        {"texture s;\ntexture d { Source = s; };\n" + kOnePass, 2, "texture 'd' needs both a Source and a Reduce"},
        {"float s;\ntexture d { Source = s; Reduce = r; };\n" + kOnePass, 2,
         "the Source of 'd' must be a texture parameter the program sets"},
        {"texture s;\ntexture a { Source = s; Reduce = r; };\ntexture d { Source = a; Reduce = r; };\n" + kOnePass, 3,
         "the Source of 'd' must be a texture parameter the program sets"},
        {"texture s;\ntexture d { Source = s; Reduce = missing; };\n" + kOnePass, 2,
         "no GLSL function 'missing' in a glsl block"},
        {"texture s;\n" + numbered("texture d", " { Source = s; Reduce = r; };\n", 17) + kOnePass, 18,
         "more than 16 textures made by the effect"},
        // Sizes and nesting are bounded.
        {"struct A { float4x4 m[4096]; };\nstruct B { A a[4096]; };\n", 2,
         "struct 'B' is too large: more than 65536 scalars"},
        {"struct A { float4x4 m[4096]; };\nfloat x;\nA a[2];\n", 3,
         "the parameters up to 'a' are too large: more than 65536 scalars"},
        {"struct A { float m[4096]; };\nstruct B { A a[4]; };\nstruct C { B b[4]; };\n", 3,
         "struct 'C' is too large: more than 65536 names"},
        {"float a = {{{{{{{{{{{{{{{{{1}}}}}}}}}}}}}}}}};\n", 1, "initial value nested too deeply"},
        {"technique T {\n" + repeated(" pass { VertexShader = v; PixelShader = p; }\n", 257) + "}\n", 258,
         "more than 256 passes"},
        {"float a;\n" + std::string(1 << 20, ' '), 1, "the effect is larger than 1048576 bytes"},
        // GLSL the split cannot follow.
        {"technique T { pass { VertexShader = v; PixelShader = p; } }\nglsl {\n void v() {}\n"
         " void main() { v(); }\n}\n", 4, "a glsl block cannot define main()"},
        {"technique T { pass { VertexShader = v; PixelShader = p; } }\nglsl {\n void v() { } )\n}\n", 3,
         "')' without its opening bracket"},
        {"technique T { pass { VertexShader = v; PixelShader = p; } }\nglsl {\n float x = " + std::string(300, '(') +
             "\n}\n", 3, "GLSL nested more than 256 deep"},
    };
    // Each case must fail and name its line. Its message must contain the expected text and begin
    // with "error: ", which rfind(..., 0) == 0 tests as a prefix.
    for (const auto& c : cases) {
        fx::EffectModel model;
        fx::Diagnostic error;
        EXPECT_FALSE(fx::parseEffect(c.source, &model, &error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        EXPECT_EQ(error.message.rfind("error: ", 0), 0u) << error.message;
    }
}

// One pass whose pixel function is `body`, after the glsl code `helpers`.
std::string glslEffect(const std::string& helpers, const std::string& body) {
    return "float a;\ntechnique T { pass { VertexShader = vs; PixelShader = ps; } }\nglsl {\n"
           "void vs() { gl_Position = vec4(a); }\n" +
           helpers + "void ps() {\n" + body + "\n}\n}\n";
}

TEST(EffectLanguage, GlslHandedToTheCompilerIsBounded) {
    const struct {
        std::string source;
        int line;
        const char* message;
    } refused[] = {
        {glslEffect("#define M (a + a)\n", "COLOR0 = vec4(M);"), 5, "#define in a glsl block"},
        {glslEffect("", "float x = a;\n  #  undef x"), 7, "#undef in a glsl block"},
        {glslEffect("#version 330\n", "COLOR0 = vec4(a);"), 5, "#version in a glsl block"},
        {glslEffect("", "float x = a; # define B 1"), 6, "'#' in GLSL code that does not begin a line"},
        {glslEffect("", "float x = a;\n#\\\ndefine B 1"), 7, "a line continuation"},
        {glslEffect("", "float x = a; // c\r#define B 1"), 6, "a carriage return without a line feed"},
        {glslEffect("", "COLOR0 = vec4(a" + repeated("+a", 600) + ");"), 6, "longer than 1024 tokens"},
        {glslEffect("", "float big[4097];"), 6, "an array size in GLSL code"},
        {glslEffect("const int N = 8;\n", "float big[N];"), 7, "an array size in GLSL code"},
        {glslEffect("", "float small[2], big[1 << 28];"), 6, "an array size in GLSL code"},
        {glslEffect("", "float[400000000] big;"), 6, "an array size in GLSL code"},
        {glslEffect("struct S { float m[4096]; };\n", "S s[8];"), 2, "the pixel function 'ps' hands the GL"},
        {glslEffect("", repeated("{ float q[4096]; COLOR0 = vec4(q[int(a)]); }\n", 4)), 2, "at most 16384"},
        {glslEffect("", repeated("for (int i = 0; i < 32; ++i) { COLOR0 += vec4(a); }\n", 40)), 2,
         "the pixel function 'ps'"},
        {glslEffect("float f0(float v) { return v; }\n" +
                        [] {
                            // Builds f1 to f40, each returning the sum of two calls of the
                            // function before it, so the call count doubles at every level.
                            std::string chain;
                            for (int i = 1; i <= 40; ++i)
                                chain += "float f" + std::to_string(i) + "(float v) { return f" + std::to_string(i - 1) +
                                         "(v) + f" + std::to_string(i - 1) + "(v); }\n";
                            return chain;
                        }(),
                    "COLOR0 = vec4(f40(a));"),
         2, "over 16384 tokens"},
        {glslEffect("", "a[a[a[" + repeated("a[", 260) + "0" + repeated("]", 263) + ";"), 6, "nested more than 256"},
    };
    for (const auto& c : refused) {
        fx::EffectModel model;
        fx::Diagnostic error;
        // Long sources are cut to 300 characters in the failure output.
        EXPECT_FALSE(fx::parseEffect(c.source, &model, &error)) << c.source.substr(0, 300);
        EXPECT_EQ(error.line, c.line) << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
    // Indexing, sizes written out, initial values without a size, loops within the cost: accepted.
    const std::string accepted[] = {
        glslEffect("const float k[] = float[](1.0, 2.0, 3.0);\nstruct L { vec3 p; } lights[4];\n",
                   "float m[4][0x10], n[8u];\nm[1][2] = k[int(a)];\nreturn m[int(a)][1] > lights[1].p.x ? "
                   "COLOR0 = vec4(1) : COLOR0 = vec4(n[2]);"),
        glslEffect("#if 1\n#pragma optimize(on)\n#endif\n", "#line 40\nCOLOR0 = vec4(a" + repeated("+a", 500) + ");"),
        glslEffect("", repeated("for (int i = 0; i < 4; ++i) { COLOR0 += vec4(a); }\n", 20)),
    };
    for (const std::string& source : accepted) {
        fx::EffectModel model;
        fx::Diagnostic error;
        EXPECT_TRUE(fx::parseEffect(source, &model, &error)) << error.line << ": " << error.message;
    }
}

// Structs nested `depth` deep, the innermost holding one float.
std::string nestedStructs(int depth) {
    std::string text = "struct S1 { float f; };\n";
    for (int i = 2; i <= depth; ++i)
        text += "struct S" + std::to_string(i) + " { S" + std::to_string(i - 1) + " s; };\n";
    return text;
}

TEST(EffectLanguage, AcceptsValuesAtTheirLimits) {
    const std::string source = nestedStructs(16) + R"(S16 deep;
int low = -2147483648;
int high = 0x7fffffff;
float small = .5;
float tiny = 1.e-3f;
float big = -3.4e38;
float4x4 palette[0xf00];
float ten[010];
technique T { pass { VertexShader = v; PixelShader = p; AlphaRef = 255; ColorWriteEnable = 15; DestBlend = 6; } }
)";
    const fx::EffectModel model = parsed(source.c_str());
    // Eight parameters: deep, low, high, small, tiny, big, palette and ten.
    ASSERT_EQ(model.parameters.size(), 8u);
    EXPECT_EQ(model.parameters[6].field.arraySize, 0xf00);
    EXPECT_EQ(model.parameters[7].field.arraySize, 10);  // decimal, not octal
    // -2147483648, the bottom of int's range, is accepted, while 2147483648 is refused in the
    // error cases.
    EXPECT_EQ(model.parameters[1].initialValue[0], -2147483648.0);
    EXPECT_EQ(model.parameters[2].initialValue[0], 2147483647.0);
    EXPECT_EQ(model.parameters[3].initialValue[0], 0.5);
    EXPECT_EQ(model.parameters[4].initialValue[0], 1e-3);
    const fx::ParameterLayout layout(model);
    // Sixteen levels: fifteen `.s` hops from S16 down to S1, then S1's `f`.
    EXPECT_NE(layout.find("deep.s.s.s.s.s.s.s.s.s.s.s.s.s.s.s.f"), nullptr);
    const std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> expected = {
        {D3DRS_ALPHAREF, 255}, {D3DRS_COLORWRITEENABLE, 15}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
    const std::vector<fx::StateAssignment>& states = model.techniques[0].passes[0].states;
    ASSERT_EQ(states.size(), expected.size());
    // Only the values are compared. 255 is the top of AlphaRef's range, 15 sets all four
    // colour-write bits, and 6 is D3DBLEND_INVSRCALPHA.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(states[i].value, expected[i].second);

    fx::EffectModel refused;
    fx::Diagnostic error;
    // One level past the bound is refused at the line that declares S17.
    EXPECT_FALSE(fx::parseEffect(nestedStructs(17), &refused, &error));
    EXPECT_EQ(error.line, 17);
    EXPECT_NE(error.message.find("structs nested more than 16 deep"), std::string::npos) << error.message;
}

TEST(EffectLanguage, ParameterNamesReachMembersAndElements) {
    const fx::EffectModel model = parsed(kEffect);
    const fx::ParameterLayout layout(model);
    // Names reach whole parameters, struct members, array elements and the members of elements.
    for (const char* name : {"material", "material.ambient", "pointLight", "pointLight[3]", "pointLight[3].position",
                             "pointLight[9].attQuad", "matrixPalette[7]", "tex", "normalMatrix"})
        EXPECT_NE(layout.find(name), nullptr) << name;
    // These are refused: index 10 of a ten-element array, a missing member, a member of the array
    // without an index, a vector component, a negative index, a type name, the empty string and a
    // trailing space.
    for (const char* name : {"pointLight[10]", "pointLight[3].pos", "pointLight.position", "material.ambient.x",
                             "matrixPalette[8]", "pointLight[-1]", "Material", "", "radius "})
        EXPECT_EQ(layout.find(name), nullptr) << name;

    // Material (5 floats) first, then ten lights of 10 floats each.
    const fx::ParameterNode* light3 = layout.find("pointLight[3].position");
    // A light is 3 + 4 + 1 + 1 + 1 = 10 floats, so float3 position is not padded to four. Position
    // is the first member, so it starts at (5 + 30) × 4 = 140 bytes.
    EXPECT_EQ(light3->offset, (5 + 3 * 10) * 4u);
    EXPECT_EQ(light3->size, 12u);
    EXPECT_EQ(layout.find("pointLight")->size, 10 * 10 * 4u);
    // Each float4x4 is 16 floats, so element 7 starts at (5 + 100 + 112) × 4 = 868 bytes.
    EXPECT_EQ(layout.find("matrixPalette[7]")->offset, (5 + 100 + 7 * 16) * 4u);
    // floatsOnly is true for the all-float struct array and false for the int.
    EXPECT_TRUE(layout.find("pointLight")->floatsOnly);
    EXPECT_FALSE(layout.find("pointLightAmount")->floatsOnly);
    EXPECT_EQ(layout.find("tex")->offset, 0u);  // texture slot 0
    EXPECT_EQ(layout.textures().size(), 1u);
}

TEST(EffectLanguage, InitialValuesFillTheBlock) {
    const fx::EffectModel model = parsed(kEffect);
    const fx::ParameterLayout layout(model);
    // The initial block holds each parameter's starting bytes at its layout offset.
    const uint8_t* block = layout.initialBlock().data();
    // Reads float i of the named parameter, 4 bytes per float from its offset. memcpy avoids
    // reading through a misaligned or differently typed pointer.
    auto floatAt = [&](const char* name, int i) {
        float f;
        std::memcpy(&f, block + layout.find(name)->offset + 4 * i, 4);
        return f;
    };
    // Reads the first 32-bit integer of the named parameter.
    auto intAt = [&](const char* name) {
        int32_t v;
        std::memcpy(&v, block + layout.find(name)->offset, 4);
        return v;
    };
    // material.ambient was {0.1, 0.2, 0.3, 1}, so index 2 is 0.3.
    EXPECT_FLOAT_EQ(floatAt("material.ambient", 2), 0.3f);
    EXPECT_FLOAT_EQ(floatAt("material.specularPower", 0), 16.0f);
    EXPECT_FLOAT_EQ(floatAt("radius", 0), 0.01f);
    EXPECT_EQ(intAt("pointLightAmount"), 3);
    // The bool is stored as the 32-bit integer 1.
    EXPECT_EQ(intAt("enableParallax"), 1);
    // pointLight has no initializer, so its bytes are zero.
    EXPECT_FLOAT_EQ(floatAt("pointLight[2].color", 3), 0.0f);
}

TEST(EffectLanguage, StagesHoldOnlyTheFunctionsTheirEntryReaches) {
    const fx::EffectModel model = parsed(kEffect);
    std::vector<fx::GlslItem> items;
    fx::Diagnostic error;
    // splitGlsl breaks the glsl blocks into items, which stageSource then picks from.
    // definesFunction looks a name up among those items.
    ASSERT_TRUE(fx::splitGlsl(model, &items, &error)) << error.message;
    EXPECT_TRUE(fx::definesFunction(items, "litVS"));
    EXPECT_FALSE(fx::definesFunction(items, "missing"));

    // Only the functions litVS reaches are emitted, so litPS is absent, and so is shade, which
    // only litPS calls.
    const std::string vertex = fx::stageSource(model, items, fx::Stage::Vertex, "litVS", 15);
    EXPECT_EQ(vertex.rfind("#version 450 core\n", 0), 0u);
    EXPECT_NE(vertex.find("void litVS()"), std::string::npos);
    EXPECT_EQ(vertex.find("void litPS()"), std::string::npos);
    EXPECT_EQ(vertex.find("vec4 shade("), std::string::npos);
    // The `varying` becomes an `out` in the vertex stage and an `in` in the pixel stage.
    EXPECT_NE(vertex.find("out vec2 uv;"), std::string::npos);
    EXPECT_NE(vertex.find("layout(location = 3) in vec4 TEXCOORD0;"), std::string::npos);
    // Parameters become uniforms that keep their array sizes, and their structs are declared with
    // GLSL types, float3 becoming vec3.
    EXPECT_NE(vertex.find("uniform PointLight pointLight[10];"), std::string::npos);
    EXPECT_NE(vertex.find("struct PointLight { vec3 position; vec4 color;"), std::string::npos);

    const std::string pixel = fx::stageSource(model, items, fx::Stage::Pixel, "litPS", 15);
    // shade appears here because litPS calls it.
    EXPECT_NE(pixel.find("vec4 shade("), std::string::npos);
    EXPECT_EQ(pixel.find("void litVS()"), std::string::npos);
    EXPECT_NE(pixel.find("in vec2 uv;"), std::string::npos);
    // COLOR1 is declared although litPS writes only COLOR0.
    EXPECT_NE(pixel.find("layout(location = 1) out vec4 COLOR1;"), std::string::npos);
    // Items keep their file lines.
    EXPECT_NE(pixel.find("#line 27\nvoid litPS()"), std::string::npos);
    // The texture parameter becomes a sampler2D uniform.
    EXPECT_NE(pixel.find("uniform sampler2D tex;"), std::string::npos);
}

TEST(EffectLanguage, CompilerLogLinesGiveEffectLines) {
    // The cases cover both the `0:line(col):` and the `0(line) :` forms with the prefix stripped,
    // \r\n endings and blank lines. A warning is dropped when the log has an error but kept when
    // it stands alone. Numbers too large for a line, a missing number kept with its prefix, a
    // 50000-character message kept whole and an empty log are covered too.
    const struct {
        std::string log;
        std::vector<std::pair<int, std::string>> expected;
    } cases[] = {
        {"0:12(5): error: `x' undeclared\n0:13(1): warning: unused\n", {{12, "error: `x' undeclared"}}},
        {"0(12) : error C1008: undefined variable \"x\"\r\n", {{12, "error C1008: undefined variable \"x\""}}},
        {"  0:7(2): warning: only a warning\n\n", {{7, "warning: only a warning"}}},
        {"error: linking failed\n", {{99, "error: linking failed"}}},
        // Line numbers beyond any line, and a line without its number, go to the pass.
        {"0:4000000000(5): error: far\n0:99999999999999999999999(1): error: farther\n0:(1): error: none\n",
         {{99, "error: far"}, {99, "error: farther"}, {99, "0:(1): error: none"}}},
        {"0:3(1): error: `" + std::string(50000, 'a') + "' undeclared",
         {{3, "error: `" + std::string(50000, 'a') + "' undeclared"}}},
        {"", {{99, "error: the GLSL compiler gave no reason"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::string>> got;
        // 99 is the pass line given to diagnosticsFromLog; entries whose line cannot be read are
        // given it.
        for (const fx::Diagnostic& d : fx::diagnosticsFromLog(c.log, 99)) got.emplace_back(d.line, d.message);
        EXPECT_EQ(got, c.expected) << c.log.substr(0, 80);
    }
}

TEST(EffectLanguage, MessagesStayShort) {
    // Forty messages of 107 characters would make over 4000 bytes. The formatted text stays under
    // 600, starts with the first message as `file(line): message` and ends with a newline.
    std::vector<fx::Diagnostic> many(40, fx::Diagnostic{12, "error: " + std::string(100, 'x')});
    const std::string text = fx::formatDiagnostics("kookos.fx", many);
    EXPECT_LT(text.size(), 600u);
    EXPECT_EQ(text.rfind("kookos.fx(12): error: xxx", 0), 0u);
    EXPECT_EQ(text.back(), '\n');
}

TEST(EffectLanguage, CompiledFormCarriesNameAndSource) {
    std::string name, source;
    EXPECT_TRUE(fx::decodeCompiled(fx::encodeCompiled("Bloom.fx", kEffect), &name, &source));
    EXPECT_EQ(name, "Bloom.fx");
    EXPECT_EQ(source, kEffect);
    // Plain effect source is not taken for the compiled form.
    EXPECT_FALSE(fx::decodeCompiled(kEffect, &name, &source));
}

}  // namespace
