// Argument texts for the call trace: "SetFloat(\"radius\", 0.01)".
#pragma once

#include <windows.h>

#include <string>

namespace d3dx {

std::string quoted(const char* text);          // "\"name\"" or NULL
std::string number(double value);             // shortest form, as %g
std::string hex(DWORD value);                 // 0x...
std::string pointer(const void* p);           // NULL or "ptr"
std::string floats(const float* values, UINT count);  // {1, 0, 0, 1}

}  // namespace d3dx
