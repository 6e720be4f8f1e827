/*
 * Takes counter readings and turns them, or their difference from the stored start, into whole
 * milliseconds.
 */
#include "util/PerformanceTimer.h"

#include "platform/timer/Clock.h"

namespace QN_Util {

std::int64_t PerformanceTimer::Start() {
    start_ = platform::timer::PerformanceCounter();
    return CounterToMilliseconds(start_, platform::timer::PerformanceFrequency());
}

// The difference is taken in ticks before converting, so rounding happens only once.
std::int64_t PerformanceTimer::GetElapsed() const {
    return CounterToMilliseconds(platform::timer::PerformanceCounter() - start_,
                                 platform::timer::PerformanceFrequency());
}

// Fractions are dropped: 7 ticks at frequency 3 give 2 * 1000 + 1 * 1000 / 3 = 2333.
std::int64_t CounterToMilliseconds(std::uint64_t ticks, std::uint64_t frequency) {
    constexpr std::uint64_t kMillisecondsPerSecond = 1000;
    // Whole seconds and the rest apart, so that no product overflows.
    return static_cast<std::int64_t>(ticks / frequency * kMillisecondsPerSecond +
                                     ticks % frequency * kMillisecondsPerSecond / frequency);
}

} // namespace QN_Util
