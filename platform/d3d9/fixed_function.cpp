#include "fixed_function.h"

#include "gl_bindings.h"

#include <gl/gl_program.h>

namespace d3d9gl {
namespace {

// Matrices arrive as Direct3D stores them (row-major, row vectors); read as a GL mat4 they
// are transposed, so "matrix * vector" gives the row-vector product.
const char* kVertexShader = R"(#version 450 core
layout(location = 0) in vec4 POSITION0;
layout(location = 2) in vec4 COLOR0;
layout(location = 3) in vec4 TEXCOORD0;
uniform mat4 worldViewProj;
out vec4 diffuse;
out vec2 uv;
void main() {
    gl_Position = worldViewProj * POSITION0;
    diffuse = COLOR0;
    uv = TEXCOORD0.xy;
}
)";

// Stage arguments: 0 diffuse, 1 current (= diffuse at stage 0), 2 texture, 3 factor.
// An operation that reads the texture of a stage without one passes the current colour on
// unchanged (so untextured geometry shows its vertex colours). Alpha function 0: no test.
const char* kFragmentShader = R"(#version 450 core
in vec4 diffuse;
in vec2 uv;
layout(location = 0) out vec4 COLOR0;
layout(binding = 0) uniform sampler2D stage0;
uniform ivec3 colorStage;
uniform ivec3 alphaStage;
uniform vec4 textureFactor;
uniform bool hasTexture;
uniform int alphaFunc;
uniform float alphaRef;

vec4 argument(int arg, vec4 tex) {
    switch (arg & 15) {
        case 0: case 1: return diffuse;
        case 2: return tex;
        case 3: return textureFactor;
        default: return vec4(0.0);
    }
}

bool readsTexture(ivec3 stage) {
    return ((stage.y & 15) == 2 && stage.x != 3) || ((stage.z & 15) == 2 && stage.x != 2);
}

vec4 combine(ivec3 stage, vec4 tex) {
    if (!hasTexture && readsTexture(stage)) return diffuse;
    vec4 a = argument(stage.y, tex);
    vec4 b = argument(stage.z, tex);
    switch (stage.x) {
        case 2: return a;
        case 3: return b;
        case 4: return a * b;
        case 5: return clamp(2.0 * a * b, 0.0, 1.0);
        case 6: return clamp(4.0 * a * b, 0.0, 1.0);
        case 7: return clamp(a + b, 0.0, 1.0);
        default: return diffuse;
    }
}

bool alphaPasses(float alpha) {
    float a = floor(alpha * 255.0 + 0.5);
    switch (alphaFunc) {
        case 1: return false;
        case 2: return a < alphaRef;
        case 3: return a == alphaRef;
        case 4: return a <= alphaRef;
        case 5: return a > alphaRef;
        case 6: return a != alphaRef;
        case 7: return a >= alphaRef;
        default: return true;
    }
}

void main() {
    vec4 tex = hasTexture ? texture(stage0, uv) : vec4(1.0);
    vec4 color = diffuse;
    if (colorStage.x != 1) {
        color.rgb = combine(colorStage, tex).rgb;
        color.a = alphaStage.x != 1 ? combine(alphaStage, tex).a : diffuse.a;
    }
    if (alphaFunc != 0 && !alphaPasses(color.a)) discard;
    COLOR0 = color;
}
)";

}  // namespace

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

FixedFunction::FixedFunction() {
    program_ = gl::linkProgram(kVertexShader, kFragmentShader, &error_);
    if (program_ == 0) return;
    worldViewProj_ = glGetUniformLocation(program_, "worldViewProj");
    colorStage_ = glGetUniformLocation(program_, "colorStage");
    alphaStage_ = glGetUniformLocation(program_, "alphaStage");
    textureFactor_ = glGetUniformLocation(program_, "textureFactor");
    hasTexture_ = glGetUniformLocation(program_, "hasTexture");
    alphaFunc_ = glGetUniformLocation(program_, "alphaFunc");
    alphaRef_ = glGetUniformLocation(program_, "alphaRef");
}

FixedFunction::~FixedFunction() {
    if (program_ != 0) glDeleteProgram(program_);
}

void FixedFunction::prepare(StateRecord& record, bool stage0HasTexture, GlBindings& gl) {
    gl.useProgram(program_);
    if (record.dirty() & kDirtyTransforms) {
        const D3DMATRIX wvp = multiply(multiply(record.world(), record.view()), record.projection());
        glProgramUniformMatrix4fv(program_, worldViewProj_, 1, GL_FALSE, &wvp.m[0][0]);
    }
    if (record.dirty() & kDirtyFixedFunction) {
        glProgramUniform3i(program_, colorStage_, GLint(record.stage(0, D3DTSS_COLOROP)),
                           GLint(record.stage(0, D3DTSS_COLORARG1)), GLint(record.stage(0, D3DTSS_COLORARG2)));
        glProgramUniform3i(program_, alphaStage_, GLint(record.stage(0, D3DTSS_ALPHAOP)),
                           GLint(record.stage(0, D3DTSS_ALPHAARG1)), GLint(record.stage(0, D3DTSS_ALPHAARG2)));
        const DWORD f = record.render(D3DRS_TEXTUREFACTOR);
        glProgramUniform4f(program_, textureFactor_, ((f >> 16) & 0xff) / 255.0f, ((f >> 8) & 0xff) / 255.0f,
                           (f & 0xff) / 255.0f, ((f >> 24) & 0xff) / 255.0f);
        const bool alphaTest = record.render(D3DRS_ALPHATESTENABLE) != FALSE;
        glProgramUniform1i(program_, alphaFunc_, alphaTest ? GLint(record.render(D3DRS_ALPHAFUNC)) : 0);
        glProgramUniform1f(program_, alphaRef_, float(record.render(D3DRS_ALPHAREF) & 0xff));
    }
    if (int(stage0HasTexture) != lastHasTexture_) {
        lastHasTexture_ = int(stage0HasTexture);
        glProgramUniform1i(program_, hasTexture_, lastHasTexture_);
    }
    record.clearDirty(kDirtyTransforms | kDirtyFixedFunction);
}

}  // namespace d3d9gl
