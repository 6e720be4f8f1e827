#pragma once

#include <cstdint>

namespace platform::crt {

// The C library generator both machines of a network game share, so it is fixed here rather than left
// to whichever C library the program is linked with: state = state * 214013 + 2531011, and each draw
// yields bits 16 to 30 of the new state.
constexpr int kRandMax = 32767;

void srand(uint32_t seed);
int rand();

} // namespace platform::crt
