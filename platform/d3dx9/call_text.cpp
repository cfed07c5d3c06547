/*
 * Formats call arguments for the trace: strings in double quotes, null pointers as NULL and others
 * as ptr, numbers through %g, D3DX_DEFAULT by name, and float arrays in braces.
 */
#include "call_text.h"

#include <d3dx9.h>

#include <cstdio>

namespace d3dx {

std::string quoted(const char* text) {
    if (text == nullptr) return "NULL";
    return std::string("\"").append(text).append("\"");
}

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string count(UINT value) { return value == D3DX_DEFAULT ? "D3DX_DEFAULT" : std::to_string(value); }

std::string pointer(const void* p) { return p == nullptr ? "NULL" : "ptr"; }

std::string floats(const float* values, UINT count) {
    if (values == nullptr) return "NULL";
    std::string text = "{";
    for (UINT i = 0; i < count; ++i) text += (i ? ", " : "") + number(values[i]);
    return text + "}";
}

}  // namespace d3dx
