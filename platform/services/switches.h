// The layer's switches in the environment (ORVEL_NO_VSYNC, ORVEL_GL_DEBUG, ORVEL_TRAP_ASSERT): on
// when set to "1", off when set to anything else, and the caller's default when unset.
#pragma once

namespace layer {

bool switchOn(const char* name, bool whenUnset = false);

}  // namespace layer
