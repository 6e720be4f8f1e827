#pragma once

// OpenGL 3.3 core entry points, called directly: the system's libGL exports every one of them. Only the video
// layer's own sources include this; its public headers speak of OpenGL's objects through GpuName.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include "platform/window/GpuName.h"

#include <type_traits>

static_assert(std::is_same_v<GLuint, platform::window::GpuName>, "GpuName must be OpenGL's GLuint");
