#pragma once

// OpenGL 3.3 core entry points, called directly: the system's libGL exports every one of them.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
