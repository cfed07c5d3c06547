// Builds the GLSL 4.50 source of one shader stage from an effect's glsl items (glsl_split.h).
//
// A stage gets every declaration but only the functions its entry
// function reaches, so vertex-only and pixel-only code can share one block. Each item keeps
// its file line through #line, so compiler messages name lines of the effect file.
#pragma once

#include "effect_model.h"
#include "glsl_split.h"

#include <d3d9.h>

#include <string>
#include <vector>

namespace fx {

bool definesFunction(const std::vector<GlslItem>& items, const std::string& name);

// Reduce: a compute stage that writes, for every texel of the image REDUCE_OUTPUT, what the
// entry function (vec4 entry(ivec2 texel)) returns; varyings are plain globals there.
enum class Stage { Vertex, Pixel, Reduce };

// Vertex inputs, named by usage, at the device's fixed attribute locations.
struct VertexInput {
    const char* name;
    BYTE usage;
    BYTE usageIndex;
    int location;
};
inline constexpr VertexInput kVertexInputs[16] = {
    {"POSITION0", D3DDECLUSAGE_POSITION, 0, 0},          {"NORMAL0", D3DDECLUSAGE_NORMAL, 0, 1},
    {"COLOR0", D3DDECLUSAGE_COLOR, 0, 2},                {"TEXCOORD0", D3DDECLUSAGE_TEXCOORD, 0, 3},
    {"TEXCOORD1", D3DDECLUSAGE_TEXCOORD, 1, 4},          {"TEXCOORD2", D3DDECLUSAGE_TEXCOORD, 2, 5},
    {"TEXCOORD3", D3DDECLUSAGE_TEXCOORD, 3, 6},          {"TEXCOORD4", D3DDECLUSAGE_TEXCOORD, 4, 7},
    {"TEXCOORD5", D3DDECLUSAGE_TEXCOORD, 5, 8},          {"TEXCOORD6", D3DDECLUSAGE_TEXCOORD, 6, 9},
    {"TEXCOORD7", D3DDECLUSAGE_TEXCOORD, 7, 10},         {"TANGENT0", D3DDECLUSAGE_TANGENT, 0, 11},
    {"BINORMAL0", D3DDECLUSAGE_BINORMAL, 0, 12},         {"BLENDWEIGHT0", D3DDECLUSAGE_BLENDWEIGHT, 0, 13},
    {"BLENDINDICES0", D3DDECLUSAGE_BLENDINDICES, 0, 14}, {"BLENDINDICES1", D3DDECLUSAGE_BLENDINDICES, 1, 15},
};
constexpr int kPixelOutputs = 4;  // COLOR0..COLOR3 → render targets 0..3

// The complete source of a stage whose main() calls `entry`; errors in the generated
// main() are reported at `passLine`.
std::string stageSource(const EffectModel& model, const std::vector<GlslItem>& items, Stage stage,
                        const std::string& entry, int passLine);

// GLSL spelling of a parameter type ("vec3", "mat4", "sampler2D", a struct's name).
std::string glslTypeName(const EffectModel& model, const TypeRef& type);

}  // namespace fx
