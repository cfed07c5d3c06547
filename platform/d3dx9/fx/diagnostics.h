// Compile messages of the effect language: "file(line): message" lines, kept short.
#pragma once

#include <string>
#include <vector>

namespace fx {

struct Diagnostic {
    int line = 0;
    std::string message;  // "error: ..." without file and line
};

// One "file(line): message" line per diagnostic; the whole text stays under maxBytes
// (whole lines are dropped from the end, over-long lines are cut).
std::string formatDiagnostics(const std::string& fileName, const std::vector<Diagnostic>& diagnostics,
                              size_t maxBytes = 600);

}  // namespace fx
