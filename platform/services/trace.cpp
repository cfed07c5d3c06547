/*
 * Holds the call trace and queued fault results as process-wide state with no locking. Lines are
 * recorded only while tracing is on. takeFault hands out a method's injected results first in,
 * first out, and drops the queue once it is empty, so two injectFault("Clear", E_FAIL) calls fail
 * the next two Clear calls and let the third through.
 */
#include <layer/trace.h>

#include <map>
#include <deque>

namespace layer {
namespace {

bool enabled = false;
std::vector<std::string> lines;
std::map<std::string, std::deque<HRESULT>> faults;

}  // namespace

void setTraceEnabled(bool on) { enabled = on; }

bool traceEnabled() { return enabled; }

void clearTrace() { lines.clear(); }

const std::vector<std::string>& traceLines() { return lines; }

void traceCall(const std::string& line) {
    if (enabled) lines.push_back(line);
}

void injectFault(const std::string& method, HRESULT result) { faults[method].push_back(result); }

void clearFaults() { faults.clear(); }

bool takeFault(const std::string& method, HRESULT* result) {
    auto it = faults.find(method);
    if (it == faults.end() || it->second.empty()) return false;
    *result = it->second.front();
    it->second.pop_front();
    if (it->second.empty()) faults.erase(it);
    return true;
}

}  // namespace layer
