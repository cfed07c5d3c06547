// Identifier characters and comments, alike in the effect language and its GLSL blocks.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace fx {

inline bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

enum class Comment { None, Skipped, Unclosed };

// At a "//" or "/*" comment: moves *pos past it. A line comment stops before its newline; the
// newlines inside a block comment are counted in *line. A block comment without its "*/" moves
// *pos to the end of the text and is Unclosed.
Comment skipComment(const std::string& text, size_t* pos, int* line);

}  // namespace fx
