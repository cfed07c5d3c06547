// Identifier characters and comments, alike in the effect language and its GLSL blocks.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace fx {

inline bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// At a "//" or "/*" comment: moves *pos past it and returns true. A line comment stops before
// its newline; the newlines inside a block comment are counted in *line. An unclosed block
// comment runs to the end of the text.
bool skipComment(const std::string& text, size_t* pos, int* line);

}  // namespace fx
