#pragma once

#include <cstdint>

namespace platform::crt {

// The C library generator both machines of a network game share, so it is fixed here rather than left
// to whichever C library the program is linked with: state = state * 214013 + 2531011, and each draw
// yields bits 16 to 30 of the new state.
constexpr int kRandMax = 32767;

void srand(uint32_t seed);
int rand();

// The generator's whole state, so that lock-step checks can hash it and a test running two machines in one
// process can give each its own.
uint32_t GetRandState();
void SetRandState(uint32_t state);

} // namespace platform::crt
