/*
 * Builds the layout in two passes. First, add walks each declared parameter depth first and
 * appends a node for every addressable name. Scalar leaves get consecutive 4-byte spans of the
 * value block, and textures get consecutive slots instead of bytes. Then the constructor
 * zero-fills the block and writes each parameter's flat list of initial values into that
 * parameter's leaves, in order.
 */
#include "parameter_layout.h"

#include <cstring>

namespace fx {

ParameterLayout::ParameterLayout(const EffectModel& model) {
    std::vector<int> topLevel;
    for (const ParameterDecl& parameter : model.parameters)
        topLevel.push_back(add(model, parameter.field.name, parameter.field.type, parameter.field.arraySize));
    // The block size is known only after every parameter has been added, so initial values can
    // only be written in this second pass.
    initial_.assign(bytes_, 0);
    for (size_t i = 0; i < model.parameters.size(); ++i) {
        const std::vector<double>& values = model.parameters[i].initialValue;
        if (values.empty()) continue;
        // A parameter's leaves are contiguous in the block, in declaration order.
        const ParameterNode& parameter = nodes_[topLevel[i]];
        size_t next = 0;
        // leaves_ is in offset order, so the leaves inside the parameter's span are met in
        // declaration order and next takes one value per scalar. Example: for struct {float3 a;
        // int b;} with values 1,2,3,4, a gets 1,2,3 as floats and b gets 4 as an int32.
        for (int leaf : leaves_) {
            const ParameterNode& node = nodes_[leaf];
            if (node.offset >= parameter.offset && node.offset < parameter.offset + parameter.size)
                writeInitial(model, node, values, &next);
        }
    }
}

int ParameterLayout::add(const EffectModel& model, const std::string& name, const TypeRef& type, int arraySize) {
    const int index = static_cast<int>(nodes_.size());
    // The placeholder reserves this node's index ahead of its children's. Recursive calls may
    // reallocate nodes_, so the node is built in a local and stored once they are done.
    nodes_.push_back({});
    ParameterNode node;
    node.name = name;
    node.type = type;
    node.arraySize = arraySize;
    node.offset = bytes_;
    if (arraySize > 0) {
        node.floatsOnly = true;
        for (int i = 0; i < arraySize; ++i) {
            const int element = add(model, name + "[" + std::to_string(i) + "]", type, 0);
            // An array or struct is floatsOnly only if every element or member is; a single bool
            // or int anywhere inside clears it.
            node.floatsOnly = node.floatsOnly && nodes_[element].floatsOnly;
        }
    } else if (type.kind == ValueKind::Struct) {
        node.floatsOnly = true;
        for (const Field& member : model.structs[type.structIndex].members) {
            const int child = add(model, name + "." + member.name, member.type, member.arraySize);
            node.floatsOnly = node.floatsOnly && nodes_[child].floatsOnly;
        }
    } else if (type.kind == ValueKind::Texture) {
        // A texture takes no bytes: its offset is its slot in textures_, and its size stays 0.
        node.offset = static_cast<uint32_t>(textures_.size());
        textures_.push_back(index);
    } else {
        node.isLeaf = true;
        node.floatsOnly = type.kind != ValueKind::Bool && type.kind != ValueKind::Int;
        bytes_ += 4u * static_cast<uint32_t>(scalarCount(model, type));
        leaves_.push_back(index);
    }
    if (type.kind != ValueKind::Texture) node.size = bytes_ - node.offset;
    nodes_[index] = node;
    byName_[name] = index;
    return index;
}

void ParameterLayout::writeInitial(const EffectModel& model, const ParameterNode& leaf,
                                   const std::vector<double>& values, size_t* next) {
    const int count = scalarCount(model, leaf.type);
    // Values may run out before the leaves do; the remaining scalars keep the zero from the fill.
    for (int i = 0; i < count && *next < values.size(); ++i, ++*next) {
        uint8_t* slot = initial_.data() + leaf.offset + 4 * i;
        const double value = values[*next];
        if (leaf.type.kind == ValueKind::Bool || leaf.type.kind == ValueKind::Int) {
            // A bool stores 1 for any nonzero value. An int is cast to int32_t, which truncates
            // toward zero, so 2.7 becomes 2.
            const int32_t integer = leaf.type.kind == ValueKind::Bool ? (value != 0.0) : static_cast<int32_t>(value);
            std::memcpy(slot, &integer, 4);
        } else {
            const float f = static_cast<float>(value);
            std::memcpy(slot, &f, 4);
        }
    }
}

const ParameterNode* ParameterLayout::find(const std::string& name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &nodes_[found->second];
}

}  // namespace fx
