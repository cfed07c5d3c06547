// What each pass's stages hand to the GL compiler, measured before it does: the compiler
// inlines every call, so a function costs its own tokens and arrays plus those of each call.
#pragma once

#include "diagnostics.h"
#include "effect_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fx {

// A stage costs every declaration and its entry function, calls expanded. False, with *error
// at the pass, when one stage costs more than kMaxGlslStageCost or the
// distinct stages of all passes together more than kMaxGlslEffectCost.
bool checkStageCosts(const EffectModel& model, const std::vector<GlslItem>& items, Diagnostic* error);

}  // namespace fx
