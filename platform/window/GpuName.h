#pragma once

#include <cstdint>

namespace platform::window {

// The name OpenGL gives one of its objects (a texture, a framebuffer, a buffer), for the headers above the video
// layer's own code, which must not include OpenGL; the same type as OpenGL's GLuint.
using GpuName = uint32_t;

} // namespace platform::window
