// The one way the layer tells the user about a problem it cannot return as a result code:
// a line on standard error ("<where>: <message>"). GL debug messages arrive here too.
#pragma once

namespace layer {

void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace layer
