/*
 * Sends each time query through one process-wide pointer, which starts at the SDL-backed clock and
 * which ScopedClock swaps.
 */
#include "platform/timer/Clock.h"

#include <SDL_timer.h>

namespace platform::timer {
namespace {

class SystemClock : public Clock {
public:
    uint32_t Milliseconds() override { return static_cast<uint32_t>(SDL_GetTicks64()); }
    uint64_t Counter() override { return SDL_GetPerformanceCounter(); }
    uint64_t CounterFrequency() override {
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        // A frequency of 0 would break a division by it.
        return frequency == 0 ? 1 : frequency;
    }
};

SystemClock systemClock;
Clock* currentClock = &systemClock;

} // namespace

uint32_t TimeGetTime() {
    return currentClock->Milliseconds();
}

uint64_t PerformanceCounter() {
    return currentClock->Counter();
}

uint64_t PerformanceFrequency() {
    return currentClock->CounterFrequency();
}

// The clock is borrowed and must outlive this scope; nested scopes must end in reverse order to
// restore correctly.
ScopedClock::ScopedClock(Clock& clock) : previous_(currentClock) {
    currentClock = &clock;
}

ScopedClock::~ScopedClock() {
    currentClock = previous_;
}

} // namespace platform::timer
