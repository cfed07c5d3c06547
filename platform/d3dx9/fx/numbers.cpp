/*
 * Reads number tokens strictly. parseWholeNumber accepts decimal digits, or "0x" and hexadecimal
 * digits, only when they fill the whole text. parseNumberValue sends hexadecimal text through
 * parseWholeNumber and otherwise reads a decimal with std::from_chars after dropping one trailing
 * 'f'.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>

namespace fx {

namespace {

bool isHex(const std::string& text) { return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'); }

}  // namespace

bool parseWholeNumber(const std::string& text, uint64_t* value) {
    const bool hex = isHex(text);
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    // A sign is refused before std::from_chars sees it, so "-2" and "0x+1" fail; "0x" alone leaves
    // nothing to read and fails too.
    if (first == last || *first == '+' || *first == '-') return false;
    const auto [end, error] = std::from_chars(first, last, *value, hex ? 16 : 10);
    return error == std::errc() && end == last;
}

bool parseNumberValue(const std::string& text, double* value) {
    uint64_t whole = 0;
    if (isHex(text)) {
        if (!parseWholeNumber(text, &whole)) return false;
        *value = static_cast<double>(whole);
        return true;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Only one trailing 'f' is dropped, so "1.5f" reads as 1.5, while "f" alone leaves an empty
    // range and fails.
    if (last != first && (last[-1] == 'f' || last[-1] == 'F')) --last;
    if (first == last || *first == '+' || *first == '-') return false;
    const auto [end, error] = std::from_chars(first, last, *value);
    // std::isfinite refuses the "inf" and "nan" spellings that std::from_chars reads for doubles.
    return error == std::errc() && end == last && std::isfinite(*value);
}

}  // namespace fx
