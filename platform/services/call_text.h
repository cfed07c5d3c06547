// The call trace and fault injection at every Direct3D 9 and D3DX entry point, and the
// texts of their arguments. One spelling per value everywhere: constants by their Direct3D
// names (D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DUSAGE_RENDERTARGET|D3DUSAGE_DYNAMIC), pointers
// as ptr or NULL, floats as %g, D3DX_DEFAULT by name, strings quoted.
#pragma once

#include <d3d9.h>
#include <layer/trace.h>

#include <string>

namespace layer {

// A call without a result code: traced only, as "method(arguments())". The arguments are
// only formatted while the trace is on.
template <typename Arguments>
void traced(const char* method, Arguments arguments) {
    if (traceEnabled()) traceCall(std::string(method) + "(" + arguments() + ")");
}

// True, with the injected result, when a fault is pending for `method` (such a call is not
// traced); otherwise traces the call as traced() does.
template <typename Arguments>
bool faulted(const char* method, Arguments arguments, HRESULT* result) {
    if (takeFault(method, result)) return true;
    traced(method, arguments);
    return false;
}

// printf into a string of any length.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Constants by name; numbers when unknown. Flags: names joined with '|', the rest in hex, "0" for none.
std::string renderStateName(D3DRENDERSTATETYPE state);
std::string samplerStateName(D3DSAMPLERSTATETYPE type);
std::string stageStateName(D3DTEXTURESTAGESTATETYPE type);
std::string transformName(D3DTRANSFORMSTATETYPE state);
std::string formatName(D3DFORMAT format);
std::string poolName(D3DPOOL pool);
std::string primitiveName(D3DPRIMITIVETYPE type);
std::string filterName(D3DTEXTUREFILTERTYPE filter);
std::string usageFlags(DWORD usage);
std::string clearFlags(DWORD flags);
std::string lockFlags(DWORD flags);
std::string fvfFlags(DWORD fvf);
std::string createFlags(DWORD flags);

inline const char* pointerText(const void* p) { return p != nullptr ? "ptr" : "NULL"; }
std::string quoted(const char* text);                 // "\"name\"" or NULL
std::string number(double value);                     // as %g
std::string count(UINT value);                        // decimal, or D3DX_DEFAULT
std::string floats(const float* values, UINT count);  // {1, 0, 0, 1}

}  // namespace layer

// The entry point of a method returning HRESULT: an injected fault is returned at once (and not
// traced); otherwise the call is traced as "method(arguments)", the arguments printf-style.
#define LAYER_ENTRY(method, ...)                                                                    \
    do {                                                                                            \
        HRESULT injected_;                                                                          \
        if (::layer::faulted(method, [&] { return ::layer::printed(__VA_ARGS__); }, &injected_)) \
            return injected_;                                                                       \
    } while (false)

// An entry point without a result code: traced only.
#define LAYER_TRACE(method, ...) ::layer::traced(method, [&] { return ::layer::printed(__VA_ARGS__); })
