/*
 * Builds a program in two stages: each shader is compiled on its own, and linking is tried only
 * when both succeed. The caller gets back a program name to own or 0, and no shader outlives the
 * call except through a program it is attached to.
 */
#include "platform/window/GlProgram.h"

#include <vector>

namespace platform::window {
namespace {

// A shader's or a program's log, through the query pair of its kind.
template <typename GetParameter, typename GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator and is 0 when there is no log; the extra zeroed
    // character keeps the buffer valid and terminated even then.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    getLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // Appended rather than assigned, so that when both stages fail the log holds both reports.
        log += InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLuint LinkGlProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& log) {
    log.clear();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            log += InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting name 0 does nothing, so a failed stage needs no check. A shader attached to a
    // linked program is only marked here and goes when that program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

} // namespace platform::window
