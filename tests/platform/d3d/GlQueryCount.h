#pragma once

#include <cstdint>

namespace platform::testing {

// How many calls so far asked OpenGL for state (glGet*, glIsEnabled, glGetError), from anywhere in the program. The
// program that links GlQueryCount.cpp takes those entry points over, counts each call and passes it on.
uint64_t GlQueryCount();

} // namespace platform::testing
