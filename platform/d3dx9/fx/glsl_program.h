// Compiles and links the GL programs of every pass of an effect (a GL 4.5 context must be current).
#pragma once

#include "diagnostics.h"
#include "effect_model.h"

#include <vector>

namespace fx {

struct EffectPrograms {
    std::vector<std::vector<unsigned>> passProgram;  // [technique][pass] → GL program
    std::vector<unsigned> programs;                  // each program once; passes share equal pairs
    std::vector<unsigned> reduceProgram;             // [parameter] → the program making a derived texture, or 0
};

// False, with "error: ..." diagnostics at effect-file lines, when a GLSL function is missing
// or a stage does not compile or link; nothing is left allocated then.
bool buildEffectPrograms(const EffectModel& model, EffectPrograms* programs, std::vector<Diagnostic>* errors);

void deleteEffectPrograms(EffectPrograms* programs);

}  // namespace fx
