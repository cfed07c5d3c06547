/*
 * Records the trace lines the layer writes while a block of test code runs, and filters such lines
 * by the method they call.
 */
#include "trace_capture.h"

#include <layer/trace.h>

namespace layertest {

std::vector<std::string> traceOf(const std::function<void()>& block) {
    layer::clearTrace();
    layer::setTraceEnabled(true);
    block();
    layer::setTraceEnabled(false);
    std::vector<std::string> lines = layer::traceLines();
    layer::clearTrace();
    return lines;
}

std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& method) {
    std::vector<std::string> calls;
    // Requiring "(" after the name keeps "Draw" from matching "DrawPrimitive(" lines.
    for (const std::string& line : trace)
        if (line.starts_with(method + "(")) calls.push_back(line);
    return calls;
}

}  // namespace layertest
