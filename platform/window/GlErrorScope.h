#pragma once

namespace platform::window {

// Tells whether the OpenGL calls made while it lives failed.
//
// OpenGL keeps an error until someone reads it, so reading it after a call would blame that call for whatever an
// earlier one left behind. The scope reads (and drops) what is pending when it starts, and Failed reads only what
// came since.
class GlErrorScope {
public:
    GlErrorScope();
    GlErrorScope(const GlErrorScope&) = delete;
    GlErrorScope& operator=(const GlErrorScope&) = delete;

    // True when a call since the scope began (or since the last Failed) set an error.
    bool Failed();
};

} // namespace platform::window
