#include "call_text.h"

#include <cstdio>

namespace d3dx {

std::string quoted(const char* text) { return text == nullptr ? "NULL" : "\"" + std::string(text) + "\""; }

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string hex(DWORD value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", unsigned(value));
    return buffer;
}

std::string pointer(const void* p) { return p == nullptr ? "NULL" : "ptr"; }

std::string floats(const float* values, UINT count) {
    if (values == nullptr) return "NULL";
    std::string text = "{";
    for (UINT i = 0; i < count; ++i) text += (i ? ", " : "") + number(values[i]);
    return text + "}";
}

}  // namespace d3dx
