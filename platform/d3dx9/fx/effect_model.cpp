/*
 * Measures effect types: how many scalars a value holds, and its footprint of scalars, names,
 * name-suffix bytes and struct nesting. Built-in types cost their scalar count and one name.
 * Structs read the footprint stored in their StructDecl, so it must already be filled when these
 * are called. Arrays multiply an element's cost and add the "[i]" names of every element.
 */
#include "effect_model.h"

namespace fx {

namespace {

// For example, 0 and 9 give 1, and 10 gives 2.
uint64_t decimalDigits(uint64_t value) {
    uint64_t digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

}  // namespace

int scalarCount(const EffectModel& model, const TypeRef& type) {
    switch (type.kind) {
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::Float: return 1;
        case ValueKind::Float2: return 2;
        case ValueKind::Float3: return 3;
        case ValueKind::Float4: return 4;
        case ValueKind::Float3x3: return 9;
        case ValueKind::Float4x4: return 16;
        case ValueKind::Texture: return 0;
        // Reads the struct's stored total, which the parser builds member by member.
        case ValueKind::Struct: return static_cast<int>(model.structs[type.structIndex].footprint.scalars);
    }
    return 0;
}

int scalarCount(const EffectModel& model, const Field& field) {
    const int one = scalarCount(model, field.type);
    return field.arraySize > 0 ? one * field.arraySize : one;
}

Footprint footprintOf(const EffectModel& model, const TypeRef& type) {
    if (type.kind == ValueKind::Struct) return model.structs[type.structIndex].footprint;
    return {static_cast<uint64_t>(scalarCount(model, type)), 1, 0, 0};
}

Footprint footprintOf(const EffectModel& model, const Field& field) {
    const Footprint one = footprintOf(model, field.type);
    if (field.arraySize <= 0) return one;
    // The array's own name, then "[i]" and the element's names for every element.
    const uint64_t count = static_cast<uint64_t>(field.arraySize);
    // Every index is charged the digits of the largest one plus '[' and ']'. For example,
    // arraySize 12 gives "[11]", which is 4 bytes.
    const uint64_t indexBytes = 2 + decimalDigits(count - 1);
    // For example, float4 a[3]: one = {4,1,0,0} and indexBytes is 3. The result is 12 scalars, 1+3
    // = 4 names, and 3*(1*3+0) = 9 suffix bytes for "[0]", "[1]" and "[2]".
    return {count * one.scalars, 1 + count * one.names, count * (one.names * indexBytes + one.nameSuffixBytes),
            one.structNesting};
}

}  // namespace fx
