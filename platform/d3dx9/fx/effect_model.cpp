#include "effect_model.h"

namespace fx {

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
        case ValueKind::Struct: {
            int count = 0;
            for (const Field& member : model.structs[type.structIndex].members) count += scalarCount(model, member);
            return count;
        }
    }
    return 0;
}

int scalarCount(const EffectModel& model, const Field& field) {
    const int one = scalarCount(model, field.type);
    return field.arraySize > 0 ? one * field.arraySize : one;
}

}  // namespace fx
