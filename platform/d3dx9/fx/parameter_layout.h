// Every name by which an effect's parameters can be addressed, and where each value lives
// in the effect's value block. Arrays and structs are expanded, so "pointLight",
// "pointLight[3]" and "pointLight[3].position" are all names.
//
// Value block: scalars of 4 bytes in declaration order (bool and int as 32-bit integers,
// float as float), vectors as 2..4 floats, float3x3 as 9 and float4x4 as 16 floats, row by row.
#pragma once

#include "effect_model.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fx {

struct ParameterNode {
    std::string name;       // full name as a program addresses it
    TypeRef type;           // element type for an array node
    int arraySize = 0;      // > 0: the node is a whole array
    uint32_t offset = 0;    // byte offset in the value block; texture nodes: texture slot
    uint32_t size = 0;      // bytes in the value block (0 for textures)
    bool floatsOnly = false;
    bool isLeaf = false;    // one bool, int, float, vector or matrix: what a GL uniform holds
};

class ParameterLayout {
public:
    explicit ParameterLayout(const EffectModel& model);

    // Null for a name the effect does not declare (also for an index out of range).
    const ParameterNode* find(const std::string& name) const;
    const std::vector<ParameterNode>& nodes() const { return nodes_; }
    const std::vector<int>& leaves() const { return leaves_; }
    // Texture parameters in declaration order; a texture node's offset is its position here.
    const std::vector<int>& textures() const { return textures_; }
    // The block with every declared initial value in place, zero elsewhere.
    const std::vector<uint8_t>& initialBlock() const { return initial_; }

private:
    int add(const EffectModel& model, const std::string& name, const TypeRef& type, int arraySize);
    void writeInitial(const EffectModel& model, const ParameterNode& leaf, const std::vector<double>& values,
                      size_t* next);

    std::vector<ParameterNode> nodes_;
    std::unordered_map<std::string, int> byName_;
    std::vector<int> leaves_;
    std::vector<int> textures_;
    std::vector<uint8_t> initial_;
    uint32_t bytes_ = 0;
};

}  // namespace fx
