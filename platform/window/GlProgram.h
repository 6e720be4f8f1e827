#pragma once

#include "platform/window/Gl.h"

#include <string>

namespace platform::window {

// A program linked from a vertex and a fragment shader's GLSL; 0 when a stage does not compile or the program
// does not link, with OpenGL's log in `log`.
GLuint LinkGlProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& log);

} // namespace platform::window
