/*
 * Exactly "1" turns a switch on; "true", "01" or an empty value turn it off.
 */
#include "switches.h"

#include <cstdlib>
#include <cstring>

namespace layer {

bool switchOn(const char* name, bool whenUnset) {
    const char* value = std::getenv(name);
    return value == nullptr ? whenUnset : std::strcmp(value, "1") == 0;
}

}  // namespace layer
