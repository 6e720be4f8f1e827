#include "platform/crt/CrtRandom.h"

namespace platform::crt {
namespace {

// A program that never seeds draws as if seeded with 1, as the C library does.
uint32_t state = 1;

} // namespace

void srand(uint32_t seed) {
    state = seed;
}

int rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

uint32_t GetRandState() {
    return state;
}

void SetRandState(uint32_t value) {
    state = value;
}

} // namespace platform::crt
