/*
 * Formats diagnostics as "file(line): message" lines. Each line is cut to 240 bytes with a
 * trailing "...". Lines stop at the first one that would push the text, plus the caller's NUL,
 * past maxBytes.
 */
#include "diagnostics.h"

namespace fx {

namespace {
constexpr size_t kMaxLineBytes = 240;
}

std::string formatDiagnostics(const std::string& fileName, const std::vector<Diagnostic>& diagnostics,
                              size_t maxBytes) {
    std::string text;
    for (const Diagnostic& d : diagnostics) {
        std::string line = fileName + "(" + std::to_string(d.line) + "): " + d.message;
        // 237 bytes plus "..." makes exactly kMaxLineBytes before the newline.
        if (line.size() > kMaxLineBytes) line = line.substr(0, kMaxLineBytes - 3) + "...";
        line += '\n';
        // Room for the terminating NUL the caller adds.
        if (text.size() + line.size() + 1 > maxBytes) {
            // When even the first line does not fit, a shortened copy is kept so the text is not
            // empty. With maxBytes > 2, its maxBytes-2 bytes plus '\n' plus the NUL make exactly
            // maxBytes.
            if (text.empty()) text = line.substr(0, maxBytes > 2 ? maxBytes - 2 : 0) + "\n";
            break;
        }
        text += line;
    }
    return text;
}

}  // namespace fx
