/*
 * Writes a printf-style message and a newline to stderr, flushing at once.
 */
#include <layer/report.h>

#include <cstdarg>
#include <cstdio>

namespace layer {

void report(const char* format, ...) {
    va_list list;
    va_start(list, format);
    std::vfprintf(stderr, format, list);
    va_end(list);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace layer
