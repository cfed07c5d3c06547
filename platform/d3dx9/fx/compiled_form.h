// The compiled effect form (".fxo"): one header line naming the source file, then the
// source text that the effect compiler has validated.
#pragma once

#include <string>

namespace fx {

std::string encodeCompiled(const std::string& sourceName, const std::string& source);

// True when the bytes are in the compiled form; then gives the source's name and text.
bool decodeCompiled(const std::string& bytes, std::string* sourceName, std::string* source);

}  // namespace fx
