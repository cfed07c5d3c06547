/*
 * Builds GL shader objects and programs and reads GL's info logs. compileShader and linkShaders
 * each return 0 on failure, put the log in *log and delete the object they created; linkProgram
 * chains them and deletes both shaders whatever the outcome, so only the program object reaches
 * the caller.
 */
#include "gl_program.h"

namespace gl {
namespace {

// GL's log length counts the terminating zero; an empty log has length 0.
template <typename GetLength, typename GetLog>
std::string readLog(GLuint object, GetLength getLength, GetLog getLog) {
    // GetLength and GetLog are the shader or program variants of GL's query pair, so one routine
    // serves both object kinds.
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // A length of 0 or 1 means no text, and the buffer is never sized from it.
    if (length <= 1) return {};
    std::string log(size_t(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, log.data());
    // Trims the terminating zero counted in length; a 40-character log reports length 41 and
    // written 40.
    log.resize(size_t(written));
    return log;
}

}  // namespace

std::string shaderInfoLog(GLuint shader) {
    return readLog(shader, [](GLuint s, GLenum p, GLint* v) { glGetShaderiv(s, p, v); },
                   [](GLuint s, GLsizei n, GLsizei* w, GLchar* t) { glGetShaderInfoLog(s, n, w, t); });
}

std::string programInfoLog(GLuint program) {
    return readLog(program, [](GLuint s, GLenum p, GLint* v) { glGetProgramiv(s, p, v); },
                   [](GLuint s, GLsizei n, GLsizei* w, GLchar* t) { glGetProgramInfoLog(s, n, w, t); });
}

GLuint compileShader(GLenum kind, const char* source, std::string* log) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // On failure the shader object is not handed back; the caller gets 0 and only the log.
    if (ok == GL_TRUE) return shader;
    *log = shaderInfoLog(shader);
    glDeleteShader(shader);
    return 0;
}

GLuint linkShaders(std::initializer_list<GLuint> shaders, std::string* log) {
    const GLuint program = glCreateProgram();
    for (GLuint shader : shaders) glAttachShader(program, shader);
    glLinkProgram(program);
    // Detaching right after linking leaves the program independent of the shaders, so deleting
    // them later frees them for good.
    for (GLuint shader : shaders) glDetachShader(program, shader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // On failure the program object is deleted here, so a 0 result leaves nothing to clean up.
    if (ok == GL_TRUE) return program;
    *log = programInfoLog(program);
    glDeleteProgram(program);
    return 0;
}

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string* log) {
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, log);
    if (vertex == 0) return 0;
    // *log already holds the vertex compiler's log when the first compile fails, since the
    // function returns before this step.
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    GLuint program = 0;
    // If the fragment stage failed, linking is skipped and *log keeps the fragment compiler's log.
    if (fragment != 0) program = linkShaders(vertex, fragment, log);
    // The shaders are deleted even on success; a linked program no longer needs them.
    glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    return program;
}

}  // namespace gl
