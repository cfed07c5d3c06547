/*
 * Skips one comment at a position. It is shared by token scanning and raw glsl block reading, so
 * both skip comments and count lines the same way.
 */
#include "source_text.h"

namespace fx {

Comment skipComment(const std::string& text, size_t* pos, int* line) {
    size_t at = *pos;
    if (text.compare(at, 2, "//") == 0) {
        at = text.find('\n', at);
        *pos = at == std::string::npos ? text.size() : at;
        return Comment::Skipped;
    }
    if (text.compare(at, 2, "/*") != 0) return Comment::None;
    const size_t end = text.find("*/", at + 2);
    const size_t stop = end == std::string::npos ? text.size() : end;
    // Newlines are counted up to the end of the text even when the comment is unclosed.
    for (size_t i = at + 2; i < stop; ++i)
        if (text[i] == '\n') ++*line;
    *pos = end == std::string::npos ? text.size() : end + 2;
    return end == std::string::npos ? Comment::Unclosed : Comment::Skipped;
}

}  // namespace fx
