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

}  // namespace layertest
