// Test services shared by the device and effect layers: the call trace and fault injection.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace layer {

// Call trace: while on, every device and effect call is recorded as one line,
// "Method(arg, arg, ...)" with constants by name where the layer knows them.
void setTraceEnabled(bool enabled);
bool traceEnabled();
void clearTrace();
const std::vector<std::string>& traceLines();
void traceCall(const std::string& line);

// Fault injection: the next call of `method` (for example "Clear" or "SetTechnique")
// returns `result` and does nothing else. Each injection is used once.
void injectFault(const std::string& method, HRESULT result);
void clearFaults();
// Layer side: true (and the result) when a fault is pending for `method`; consumes it.
bool takeFault(const std::string& method, HRESULT* result);

}  // namespace layer
