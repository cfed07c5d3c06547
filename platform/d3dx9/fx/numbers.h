// Values of number tokens, read strictly: the whole text must be the number.
#pragma once

#include <cstdint>
#include <string>

namespace fx {

// Decimal digits or "0x" and hexadecimal digits; false for anything else (signs, fractions,
// suffixes) and for values beyond 64 bits.
bool parseWholeNumber(const std::string& text, uint64_t* value);

// A number token of the effect language (a whole number, or a decimal with optional exponent
// and 'f' suffix); false when the value is not a finite double.
bool parseNumberValue(const std::string& text, double* value);

}  // namespace fx
