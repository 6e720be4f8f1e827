/*
 * Reads the performance counter and converts it to milliseconds, sharing one stored frequency
 * between calls.
 */
#include "util/PerfTimer.h"

#include "platform/timer/Clock.h"
#include "util/PerformanceTimer.h"

namespace QN_Util {

void PerfTimer::Init() {
    frequency = static_cast<std::int64_t>(platform::timer::PerformanceFrequency());
}

std::int64_t PerfTimer::NowMs() {
    // Without a prior Init the frequency is still 0, and the conversion would divide by it.
    if (frequency == 0) {
        Init();
    }
    counter = static_cast<std::int64_t>(platform::timer::PerformanceCounter());
    return CounterToMilliseconds(static_cast<std::uint64_t>(counter), static_cast<std::uint64_t>(frequency));
}

} // namespace QN_Util
