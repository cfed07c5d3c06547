/*
 * Reads GL compiler and linker logs as diagnostics. diagnosticsFromLog cuts the log into lines,
 * drops trailing '\r' and blank lines, and parses each with logLine. It then keeps only messages
 * mentioning "error", or every line when none do, or a stock message when the log is empty.
 * logLine tries two driver formats in turn, using small cursor helpers that move *pos forward as
 * they consume text.
 */
#include "compiler_log.h"

#include <cctype>
#include <climits>

namespace fx {

namespace {

// Digits at text[*pos] as a line number: false when there are none; a number too large for a
// line gives fallbackLine.
bool readLineNumber(const std::string& text, size_t* pos, int fallbackLine, int* line) {
    const size_t first = *pos;
    long long value = 0;
    while (*pos < text.size() && std::isdigit(static_cast<unsigned char>(text[*pos]))) {
        // Accumulation stops once the value passes INT_MAX, but digits are still consumed. value
        // therefore stays below INT_MAX*10+10 and the long long cannot overflow. For example,
        // "99999999999" yields fallbackLine.
        if (value <= INT_MAX) value = value * 10 + (text[*pos] - '0');
        ++*pos;
    }
    *line = value <= INT_MAX ? static_cast<int>(value) : fallbackLine;
    return *pos > first;
}

bool skipDigits(const std::string& text, size_t* pos) {
    // Reuses readLineNumber only to consume digits; the number itself is discarded.
    int ignored = 0;
    return readLineNumber(text, pos, 0, &ignored);
}

void skipBlanks(const std::string& text, size_t* pos) {
    while (*pos < text.size() && (text[*pos] == ' ' || text[*pos] == '\t')) ++*pos;
}

bool skipChar(const std::string& text, size_t* pos, char c) {
    if (*pos >= text.size() || text[*pos] != c) return false;
    ++*pos;
    return true;
}

// One log line: "0:12(5): error: ..." (Mesa) or "0(12) : error ..." (other drivers); any other
// line is a message at fallbackLine.
Diagnostic logLine(const std::string& text, int fallbackLine) {
    size_t pos = 0;
    skipBlanks(text, &pos);
    const size_t first = pos;
    int line = 0;
    const bool withColumn = skipDigits(text, &pos) && skipChar(text, &pos, ':') &&
                            readLineNumber(text, &pos, fallbackLine, &line) && skipChar(text, &pos, '(') &&
                            skipDigits(text, &pos) && skipChar(text, &pos, ')') && skipChar(text, &pos, ':');
    if (!withColumn) {
        // The first attempt may have consumed part of the text before failing, so the second form
        // restarts from the first non-blank character.
        pos = first;
        const bool withoutColumn = skipDigits(text, &pos) && skipChar(text, &pos, '(') &&
                                   readLineNumber(text, &pos, fallbackLine, &line) && skipChar(text, &pos, ')');
        if (withoutColumn) skipBlanks(text, &pos);
        if (!withoutColumn || !skipChar(text, &pos, ':')) return {fallbackLine, text.substr(first)};
    }
    skipBlanks(text, &pos);
    return {line, text.substr(pos)};
}

}  // namespace

std::vector<Diagnostic> diagnosticsFromLog(const std::string& log, int fallbackLine) {
    std::vector<Diagnostic> all;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        std::string text = log.substr(start, end - start);
        start = end + 1;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Lines of only spaces and tabs make no diagnostic.
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        all.push_back(logLine(text, fallbackLine));
    }
    std::vector<Diagnostic> errors;
    for (const Diagnostic& d : all)
        if (d.message.find("error") != std::string::npos) errors.push_back(d);
    if (errors.empty()) errors = all;
    // Reached only when the log had no non-blank line at all.
    if (errors.empty()) errors.push_back({fallbackLine, "error: the GLSL compiler gave no reason"});
    return errors;
}

}  // namespace fx
