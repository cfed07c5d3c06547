// GL compiler and linker logs read as diagnostics at effect-file lines.
#pragma once

#include "diagnostics.h"

#include <string>
#include <vector>

namespace fx {

// One diagnostic per non-blank log line, only the errors when there are any. Lines without a
// line number, or with one too large for a line, go to fallbackLine.
std::vector<Diagnostic> diagnosticsFromLog(const std::string& log, int fallbackLine);

}  // namespace fx
