// The states that shape the fixed-function program, reduced to the cases the program tells
// apart: equal keys mean equal programs, and setups that draw alike (arguments an operation
// does not read, the texture when no argument reads it) have equal keys.
#pragma once

#include "state_record.h"

#include <cstdint>
#include <string>

namespace d3d9gl {

struct FixedFunctionKey {
    // The values the key adds to Direct3D's: an operation outside DISABLE..ADD, an argument
    // other than DIFFUSE, CURRENT, TEXTURE or TFACTOR, and the alpha test switched off or always
    // passing. kUnsupportedArg also stands for an argument the operation does not read.
    static constexpr uint8_t kUnsupportedOp = 0;
    static constexpr uint8_t kUnsupportedArg = 4;
    static constexpr uint8_t kNoAlphaTest = 0;

    uint8_t colorOp = kUnsupportedOp, colorArg1 = kUnsupportedArg, colorArg2 = kUnsupportedArg;
    uint8_t alphaOp = kUnsupportedOp, alphaArg1 = kUnsupportedArg, alphaArg2 = kUnsupportedArg;
    uint8_t alphaFunc = kNoAlphaTest;
    bool hasTexture = false;

    static FixedFunctionKey of(const StateRecord& record, bool stage0HasTexture);
    uint32_t packed() const;
    // The key as the fragment shader's constants, after the values they take under the shader's
    // names (OP_*, ARG_*, CMP_*, NO_ALPHA_TEST): one "#define NAME value" line each.
    std::string defines() const;
};

}  // namespace d3d9gl
