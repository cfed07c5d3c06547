// Source text or compiled form → parsed effect with linked GL programs.
#pragma once

#include "effect_model.h"
#include "glsl_program.h"

#include <string>

namespace fx {

struct CompiledEffect {
    EffectModel model;
    EffectPrograms programs;
};

// Parses and compiles every pass (a GL 4.5 context must be current). `fileName` names the
// source in messages unless the bytes are in the compiled form, which carries its own name.
// On failure *errorText holds "file(line): message" lines and nothing stays allocated.
bool compileEffect(const std::string& bytes, const std::string& fileName, CompiledEffect* effect,
                   std::string* errorText);

// Only the parse, for tools and tests without a GL context.
bool parseEffectText(const std::string& bytes, const std::string& fileName, EffectModel* model,
                     std::string* errorText);

}  // namespace fx
