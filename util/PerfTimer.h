#pragma once

#include <cstdint>

namespace QN_Util {

// The high-resolution millisecond clock on the performance counter: start-up reads it once for the random
// generators' seed, and the network service for each fresh seed. Any counter frequency serves, however low.
class PerfTimer {
public:
    // Reads the counter frequency once.
    static void Init();
    static std::int64_t NowMs();

private:
    static inline std::int64_t counter = 0;   // the last reading
    static inline std::int64_t frequency = 0; // ticks per second
};

} // namespace QN_Util
