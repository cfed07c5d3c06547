// Bounds on what an effect may declare, so that a file's cost stays near its own size.
// The parser refuses anything beyond them with a "file(line): error: ..." message.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fx {

constexpr size_t kMaxSourceBytes = 1u << 20;
constexpr size_t kMaxPasses = 256;               // of all techniques together: each builds a GL program
constexpr size_t kMaxDerivedTextures = 16;       // textures the effect makes: each holds GPU memory
constexpr size_t kMaxTokenBytes = 256;           // an identifier or a number
constexpr int kMaxArraySize = 4096;              // elements of one array dimension
constexpr int kMaxInitializerNesting = 16;       // braces in an initial value
constexpr int kMaxStructNesting = 16;            // structs inside structs
constexpr int kMaxGlslNesting = 256;             // parentheses, brackets and braces in GLSL code
constexpr uint64_t kMaxGlslStatementTokens = 1024;  // one GLSL statement or preprocessor line
// What one stage hands the GL compiler, and all distinct stages together: tokens and array
// elements, with every call expanded as the compiler inlines it.
constexpr uint64_t kMaxGlslStageCost = 16384;
constexpr uint64_t kMaxGlslEffectCost = 65536;
constexpr uint64_t kCostCap = uint64_t(1) << 40;  // costs stop growing here, past every limit
constexpr uint64_t kGlslLoopWeight = 32;  // a token in a loop: the compiler may unroll it this often
constexpr uint64_t kMaxScalars = 65536;          // of all parameters together: a 256 KiB value block
constexpr uint64_t kMaxParameterNames = 65536;   // every addressable name, members and elements included
constexpr uint64_t kMaxParameterNameBytes = 4u << 20;  // the text of all those names

}  // namespace fx
