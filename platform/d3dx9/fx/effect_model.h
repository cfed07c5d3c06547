// What an effect file declares: types, parameters, techniques with passes, GLSL code.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fx {

enum class ValueKind { Bool, Int, Float, Float2, Float3, Float4, Float3x3, Float4x4, Texture, Struct };

struct TypeRef {
    ValueKind kind = ValueKind::Float;
    int structIndex = -1;  // into EffectModel::structs when kind is Struct
};

// A named value of a type, optionally an array (a parameter or a struct member).
struct Field {
    std::string name;
    TypeRef type;
    int arraySize = 0;  // 0: a single value
    int line = 0;
};

// What one value of a type costs once its names are expanded (see ParameterLayout):
// scalars, addressable names and the bytes those names add after the value's own name.
struct Footprint {
    uint64_t scalars = 0;
    uint64_t names = 0;
    uint64_t nameSuffixBytes = 0;
    int structNesting = 0;  // 0 for a built-in type
};

struct StructDecl {
    std::string name;
    std::vector<Field> members;
    int line = 0;
    Footprint footprint;
};

// Sampling of a texture parameter; Direct3D's sampler defaults.
struct SamplerSettings {
    DWORD addressU = D3DTADDRESS_WRAP;
    DWORD addressV = D3DTADDRESS_WRAP;
    DWORD minFilter = D3DTEXF_POINT;
    DWORD magFilter = D3DTEXF_POINT;
    DWORD mipFilter = D3DTEXF_NONE;
};

// A texture the effect makes from another texture parameter (its source): level 0 half the
// source's size, each texel what the GLSL function `reduce` returns for it; the levels below
// averaged from it. Empty names: an ordinary texture parameter, set by the program.
struct DerivedTexture {
    std::string source;
    std::string reduce;
    int line = 0;
};

struct ParameterDecl {
    Field field;
    std::vector<double> initialValue;  // every scalar in declaration order; empty: all zero
    SamplerSettings sampler;           // texture parameters only
    DerivedTexture derived;            // texture parameters only
};

struct StateAssignment {
    D3DRENDERSTATETYPE state;
    DWORD value;
    int line = 0;
};

struct PassDecl {
    std::string name;
    std::string vertexShader;  // GLSL function names
    std::string pixelShader;
    std::vector<StateAssignment> states;  // one entry per state: its last assignment
    int line = 0;
};

struct TechniqueDecl {
    std::string name;
    std::vector<PassDecl> passes;
    int line = 0;
};

struct GlslChunk {
    std::string text;
    int firstLine = 1;  // file line of text's first character
};

// A top-level item of the glsl blocks: a declaration, a function definition or a preprocessor line.
struct GlslItem {
    std::string text;      // from the item's first token to its end
    int line = 1;          // file line of the first token
    std::string function;  // the name when the item defines or declares a function
    std::vector<std::string> identifiers;
    uint64_t cost = 0;     // its tokens and the elements of the arrays it declares
};

struct EffectModel {
    std::vector<StructDecl> structs;
    std::vector<ParameterDecl> parameters;
    std::vector<TechniqueDecl> techniques;
    std::vector<GlslChunk> glsl;
    std::vector<GlslItem> glslItems;  // the glsl blocks cut into items, in file order
};

// Number of scalars (floats, ints, bools) in one value of the type; 0 for textures.
int scalarCount(const EffectModel& model, const TypeRef& type);
int scalarCount(const EffectModel& model, const Field& field);

Footprint footprintOf(const EffectModel& model, const TypeRef& type);
// A field's footprint, its array and elements included, relative to the field's own name.
Footprint footprintOf(const EffectModel& model, const Field& field);

}  // namespace fx
