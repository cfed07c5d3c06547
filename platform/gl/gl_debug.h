// GL messages made visible: a debug-output callback that reports every message GL raises
// above the notification level (errors, undefined or deprecated behaviour, portability and
// performance warnings) through layer::report, at the call that raised it.
#pragma once

namespace gl {

// On in debug builds; in any build when ORVEL_GL_DEBUG=1.
bool debugOutputWanted();
// Installs the callback on the current context when wanted (a GL 4.5 context reports even
// without the debug flag, with fewer messages). True when installed.
bool installDebugOutput();

}  // namespace gl
