#include "platform/window/GlErrorScope.h"

#include "platform/debug/DebugOutput.h"
#include "platform/window/Gl.h"

#include <cstdio>

namespace platform::window {
namespace {

// OpenGL keeps one flag per kind of error, far fewer than this; the bound only guards against a context that
// answers with an error for ever.
constexpr int kMaxPendingErrors = 16;

// Reads every pending error; true when there was one.
bool DrainErrors(const char* what) {
    bool any = false;
    for (int read = 0; read < kMaxPendingErrors; ++read) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        any = true;
        if (what != nullptr && debug::DebugOutputEnabled()) {
            char text[64];
            std::snprintf(text, sizeof text, "OpenGL error 0x%04X %s", error, what);
            debug::DebugOutput(text);
        }
    }
    return any;
}

} // namespace

GlErrorScope::GlErrorScope() {
    DrainErrors("left pending by an earlier call");
}

bool GlErrorScope::Failed() {
    return DrainErrors(nullptr);
}

} // namespace platform::window
