#version 450 core
// Texture stage 0 and the alpha test. The program is compiled once per combination of the
// states below, which the device defines ahead of this text as integer constants:
//   COLOR_OP, COLOR_ARG1, COLOR_ARG2, ALPHA_OP, ALPHA_ARG1, ALPHA_ARG2  stage 0
//   HAS_TEXTURE  1 when stage 0 has a texture
//   ALPHA_FUNC   the alpha test's comparison, or NO_ALPHA_TEST
// The device also defines the values they take, from its own (fixed_function_key.cpp):
//   OP_UNSUPPORTED (passes the diffuse colour on), OP_DISABLE, OP_SELECTARG1, OP_SELECTARG2,
//     OP_MODULATE, OP_MODULATE2X, OP_MODULATE4X, OP_ADD
//   ARG_DIFFUSE, ARG_CURRENT (the diffuse colour at stage 0), ARG_TEXTURE, ARG_TFACTOR,
//     ARG_UNSUPPORTED (reads zero; argument modifiers are dropped before they get here)
//   NO_ALPHA_TEST, CMP_NEVER, CMP_LESS, CMP_EQUAL, CMP_LESSEQUAL, CMP_GREATER, CMP_NOTEQUAL,
//     CMP_GREATEREQUAL
// Every choice between them folds away at compile time; what changes without a recompile
// (texture factor, alpha reference) comes in as uniforms.

in vec4 diffuse;
in vec2 uv;
layout(location = 0) out vec4 COLOR0;
layout(binding = 0) uniform sampler2D stage0;
uniform vec4 textureFactor;
uniform float alphaRef;

vec4 argument(int arg, vec4 tex) {
    switch (arg) {
        case ARG_DIFFUSE:
        case ARG_CURRENT: return diffuse;
        case ARG_TEXTURE: return tex;
        case ARG_TFACTOR: return textureFactor;
        default: return vec4(0.0);
    }
}

bool readsTexture(int op, int arg1, int arg2) {
    return (arg1 == ARG_TEXTURE && op != OP_SELECTARG2) || (arg2 == ARG_TEXTURE && op != OP_SELECTARG1);
}

// An operation that reads the texture of a stage without one passes the current colour on
// unchanged (so untextured geometry shows its vertex colours).
vec4 combine(int op, int arg1, int arg2, vec4 tex) {
    if (HAS_TEXTURE == 0 && readsTexture(op, arg1, arg2)) return diffuse;
    vec4 a = argument(arg1, tex);
    vec4 b = argument(arg2, tex);
    switch (op) {
        case OP_SELECTARG1: return a;
        case OP_SELECTARG2: return b;
        case OP_MODULATE: return a * b;
        case OP_MODULATE2X: return clamp(2.0 * a * b, 0.0, 1.0);
        case OP_MODULATE4X: return clamp(4.0 * a * b, 0.0, 1.0);
        case OP_ADD: return clamp(a + b, 0.0, 1.0);
        default: return diffuse;
    }
}

// Direct3D compares the alpha as an 8-bit value with the reference's low byte.
bool alphaPasses(float alpha) {
    float a = floor(alpha * 255.0 + 0.5);
    switch (ALPHA_FUNC) {
        case CMP_NEVER: return false;
        case CMP_LESS: return a < alphaRef;
        case CMP_EQUAL: return a == alphaRef;
        case CMP_LESSEQUAL: return a <= alphaRef;
        case CMP_GREATER: return a > alphaRef;
        case CMP_NOTEQUAL: return a != alphaRef;
        case CMP_GREATEREQUAL: return a >= alphaRef;
        default: return true;
    }
}

void main() {
    vec4 tex = HAS_TEXTURE != 0 ? texture(stage0, uv) : vec4(1.0);
    vec4 color = diffuse;
    if (COLOR_OP != OP_DISABLE) {
        color.rgb = combine(COLOR_OP, COLOR_ARG1, COLOR_ARG2, tex).rgb;
        if (ALPHA_OP != OP_DISABLE) color.a = combine(ALPHA_OP, ALPHA_ARG1, ALPHA_ARG2, tex).a;
    }
    if (ALPHA_FUNC != NO_ALPHA_TEST && !alphaPasses(color.a)) discard;
    COLOR0 = color;
}
