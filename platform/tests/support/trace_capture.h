// The device calls a piece of test code makes, as the layer's call trace records them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace layertest {

// The trace lines written while `block` runs; the trace is left off and empty.
std::vector<std::string> traceOf(const std::function<void()>& block);

// The lines of `trace` that record calls of `method` (for example "DrawPrimitive"), in order.
std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& method);

}  // namespace layertest
