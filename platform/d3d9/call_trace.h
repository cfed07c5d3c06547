// The device's entry points: fault injection and the call trace (layer::faulted) with
// printf-style argument texts.
#pragma once

#include <services/call_text.h>

// A method returning HRESULT: an injected fault is returned at once (and not traced).
#define D3D9_ENTRY(method, ...)                                                                     \
    do {                                                                                            \
        HRESULT injected_;                                                                          \
        if (::layer::faulted(method, [&] { return ::layer::printed(__VA_ARGS__); }, &injected_)) \
            return injected_;                                                                       \
    } while (false)

// A method without a result code: traced only.
#define D3D9_TRACE(method, ...) ::layer::traced(method, [&] { return ::layer::printed(__VA_ARGS__); })
