// Cuts an effect's glsl blocks into top-level items (declarations, function definitions,
// preprocessor lines) and checks, item by item, that the GL compiler gets only text of
// bounded cost: no macros, statements of bounded length and nesting, arrays of bounded size.
#pragma once

#include "diagnostics.h"
#include "effect_model.h"

#include <vector>

namespace fx {

// False, with the first error in *error, for GLSL code the split cannot follow (a closing
// bracket without its opening one, nesting deeper than kMaxGlslNesting, a main() of its own)
// or beyond the bounds of glsl code (a macro or unknown directive, a line continuation, a
// statement over kMaxGlslStatementTokens, an array size that is no whole number up to
// kMaxArraySize).
bool splitGlsl(const EffectModel& model, std::vector<GlslItem>* items, Diagnostic* error);

}  // namespace fx
