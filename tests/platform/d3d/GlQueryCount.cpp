/*
 * Defines OpenGL's state queries in the program itself, so that calls bound to these names arrive
 * here first. Each wrapper adds one to a shared counter, then forwards its arguments to the
 * library's function, which it looks up on its first call and keeps in a static.
 */
#include "GlQueryCount.h"

#include "platform/window/Gl.h"

#include <dlfcn.h>

namespace platform::testing {
namespace {

uint64_t queries = 0;

// The library's own entry point of the same name, which these definitions hide from the program.
template <typename Function>
Function Next(const char* name) {
    // RTLD_NEXT starts the search after the object that holds this code. An ordinary lookup could
    // find the wrapper itself, which would then call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The total is never reset, so the cost of a stretch of code is the difference between two reads.
uint64_t GlQueryCount() {
    return queries;
}

} // namespace platform::testing

using platform::testing::Next;
using platform::testing::queries;

void glGetBooleanv(GLenum name, GLboolean* data) {
    ++queries;
    static const auto next = Next<decltype(&glGetBooleanv)>("glGetBooleanv");
    next(name, data);
}

void glGetIntegerv(GLenum name, GLint* data) {
    ++queries;
    static const auto next = Next<decltype(&glGetIntegerv)>("glGetIntegerv");
    next(name, data);
}

void glGetInteger64v(GLenum name, GLint64* data) {
    ++queries;
    static const auto next = Next<decltype(&glGetInteger64v)>("glGetInteger64v");
    next(name, data);
}

void glGetIntegeri_v(GLenum name, GLuint index, GLint* data) {
    ++queries;
    static const auto next = Next<decltype(&glGetIntegeri_v)>("glGetIntegeri_v");
    next(name, index, data);
}

void glGetFloatv(GLenum name, GLfloat* data) {
    ++queries;
    static const auto next = Next<decltype(&glGetFloatv)>("glGetFloatv");
    next(name, data);
}

void glGetDoublev(GLenum name, GLdouble* data) {
    ++queries;
    static const auto next = Next<decltype(&glGetDoublev)>("glGetDoublev");
    next(name, data);
}

GLboolean glIsEnabled(GLenum capability) {
    ++queries;
    static const auto next = Next<decltype(&glIsEnabled)>("glIsEnabled");
    return next(capability);
}

// Reading the error also clears it in OpenGL, so the value from the one forwarded call must go
// back to the caller.
GLenum glGetError() {
    ++queries;
    static const auto next = Next<decltype(&glGetError)>("glGetError");
    return next();
}
