#include "source_text.h"

namespace fx {

bool skipComment(const std::string& text, size_t* pos, int* line) {
    size_t at = *pos;
    if (text.compare(at, 2, "//") == 0) {
        while (at < text.size() && text[at] != '\n') ++at;
    } else if (text.compare(at, 2, "/*") == 0) {
        at += 2;
        while (at < text.size() && text.compare(at, 2, "*/") != 0) {
            if (text[at] == '\n') ++*line;
            ++at;
        }
        at = at < text.size() ? at + 2 : at;
    } else {
        return false;
    }
    *pos = at;
    return true;
}

}  // namespace fx
