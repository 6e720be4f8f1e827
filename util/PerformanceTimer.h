#pragma once

#include <cstdint>

namespace QN_Util {

// A stopwatch in milliseconds on the performance counter.
class PerformanceTimer {
public:
    // Starts the watch; returns the counter now, in milliseconds.
    std::int64_t Start();
    std::int64_t GetElapsed() const;

private:
    std::uint64_t start_ = 0;
};

// Counter ticks in milliseconds, for any frequency (never 0) and without overflow for any counter reading.
std::int64_t CounterToMilliseconds(std::uint64_t ticks, std::uint64_t frequency);

} // namespace QN_Util
