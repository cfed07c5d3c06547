/*
 * Turns GL debug output into layer::report lines. A message callback drops notification-level
 * messages and reports the rest with a readable type, GL's message id and the text. Installing it
 * enables synchronous output, so each report comes on the thread and inside the GL call that
 * raised it.
 */
#include "gl_debug.h"

#include <layer/report.h>
#include <services/switches.h>

#include <epoxy/gl.h>

#include <cstring>

namespace gl {
namespace {

const char* typeName(GLenum type) {
    switch (type) {
        case GL_DEBUG_TYPE_ERROR: return "error";
        case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated";
        case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
        case GL_DEBUG_TYPE_PORTABILITY: return "portability";
        case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
        // Other message types (markers, push and pop groups, anything unlisted) are reported as a
        // plain "message".
        default: return "message";
    }
}

void GLAPIENTRY onMessage(GLenum /*source*/, GLenum type, GLuint id, GLenum severity, GLsizei length,
                          const GLchar* message, const void* /*user*/) {
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
    // A negative length means the text is zero-terminated and must be measured; otherwise %.*s
    // prints exactly length characters, terminator or not.
    const int shown = length >= 0 ? int(length) : int(std::strlen(message));
    layer::report("GL %s %u: %.*s", typeName(type), id, shown, message);
}

}  // namespace

bool debugOutputWanted() {
#ifdef NDEBUG
    return layer::switchOn("ORVEL_GL_DEBUG", false);
#else
    return layer::switchOn("ORVEL_GL_DEBUG", true);
#endif
}

bool installDebugOutput() {
    if (!debugOutputWanted()) return false;
    glEnable(GL_DEBUG_OUTPUT);
    // Without synchronous output, GL may call back later or from another thread, away from the
    // call at fault.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(onMessage, nullptr);
    return true;
}

}  // namespace gl
