// Entry-point bookkeeping: fault injection first, then one trace line with the arguments.
#pragma once

#include <d3d9.h>
#include <layer/trace.h>

#include <string>

namespace d3d9gl {

// "Method(args)" with printf-style arguments.
std::string traceLine(const char* method, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Direct3D names of the constants that appear in arguments; numbers when unknown.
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

}  // namespace d3d9gl

// A method returning HRESULT: an injected fault is returned at once (and not traced).
#define D3D9_ENTRY(method, ...)                                                          \
    do {                                                                                 \
        HRESULT injected_;                                                               \
        if (layer::takeFault(method, &injected_)) return injected_;                      \
        if (layer::traceEnabled()) layer::traceCall(::d3d9gl::traceLine(method, __VA_ARGS__)); \
    } while (false)

// A method without a result code: traced only.
#define D3D9_TRACE(method, ...)                                                          \
    do {                                                                                 \
        if (layer::traceEnabled()) layer::traceCall(::d3d9gl::traceLine(method, __VA_ARGS__)); \
    } while (false)
