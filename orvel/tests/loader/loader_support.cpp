/*
 * Keeps, in trace order, only the trace lines that start with the method's name followed
 * immediately by an opening parenthesis.
 */
#include "loader_support.h"

#include <algorithm>

namespace loadertest {

std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& method) {
    std::vector<std::string> calls;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(calls),
                 [&method](const std::string& line) { return line.starts_with(method + "("); });
    return calls;
}

}  // namespace loadertest
