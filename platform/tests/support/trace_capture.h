// The device calls a piece of test code makes, as the layer's call trace records them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace layertest {

// The trace lines written while `block` runs; the trace is left off and empty.
std::vector<std::string> traceOf(const std::function<void()>& block);

}  // namespace layertest
