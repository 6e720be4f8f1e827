#include "util/PerformanceTimer.h"

#include "platform/timer/Clock.h"

namespace QN_Util {

std::int64_t PerformanceTimer::Start() {
    start_ = platform::timer::PerformanceCounter();
    return CounterToMilliseconds(start_, platform::timer::PerformanceFrequency());
}

std::int64_t PerformanceTimer::GetElapsed() const {
    return CounterToMilliseconds(platform::timer::PerformanceCounter() - start_,
                                 platform::timer::PerformanceFrequency());
}

std::int64_t CounterToMilliseconds(std::uint64_t ticks, std::uint64_t frequency) {
    return static_cast<std::int64_t>(ticks / frequency * 1000 + ticks % frequency * 1000 / frequency);
}

} // namespace QN_Util
