// The call trace and fault injection at the D3DX entry points. Arguments as the device's
// trace writes them: "SetFloat(\"radius\", 0.01)", pointers as ptr or NULL, numbers in decimal.
#pragma once

#include <windows.h>
#include <layer/trace.h>

#include <string>

namespace d3dx {

// True, with the injected result, when a fault is pending for `method` (such a call is not
// recorded); otherwise records the call (the arguments are only formatted while the trace is on).
template <typename Arguments>
bool faulted(const char* method, Arguments arguments, HRESULT* result) {
    if (layer::takeFault(method, result)) return true;
    if (layer::traceEnabled()) layer::traceCall(std::string(method) + "(" + arguments() + ")");
    return false;
}

std::string quoted(const char* text);                 // "\"name\"" or NULL
std::string number(double value);                     // as %g
std::string count(UINT value);                        // decimal, or D3DX_DEFAULT
std::string pointer(const void* p);                   // NULL or ptr
std::string floats(const float* values, UINT count);  // {1, 0, 0, 1}

}  // namespace d3dx
