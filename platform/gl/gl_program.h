// Compiling and linking GLSL: one place that reads GL's info logs, whatever their length.
#pragma once

#include <epoxy/gl.h>

#include <initializer_list>
#include <string>

namespace gl {

std::string shaderInfoLog(GLuint shader);
std::string programInfoLog(GLuint program);

// A compiled shader, or 0 with the compiler's log in *log.
GLuint compileShader(GLenum kind, const char* source, std::string* log);
// Links the shaders (which stay the caller's); 0 with the linker's log in *log.
GLuint linkShaders(std::initializer_list<GLuint> shaders, std::string* log);
inline GLuint linkShaders(GLuint vertex, GLuint fragment, std::string* log) { return linkShaders({vertex, fragment}, log); }
// Compiles both stages and links them; 0 with the failing step's log in *log.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string* log);

}  // namespace gl
