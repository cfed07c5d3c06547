// Reads effect source text into an EffectModel.
#pragma once

#include "diagnostics.h"
#include "effect_model.h"

#include <string>

namespace fx {

// False, with the first error in *error, when the text is not a valid effect.
// GLSL code is only collected here; compiling it is glsl_program's job.
bool parseEffect(const std::string& text, EffectModel* model, Diagnostic* error);

}  // namespace fx
