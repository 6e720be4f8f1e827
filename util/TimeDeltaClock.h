#pragma once

#include <cstdint>

namespace QN_Util {

// The time since the previous reading, on the platform clock.
class TimeDeltaClock {
public:
    // Milliseconds from the previous call's `now` to this one's; 0 on the first call.
    std::int32_t Delta(std::uint32_t now);
    // Forgets the previous reading: the next call is a first call again.
    void Reset() { firstCall_ = true; }

private:
    bool firstCall_ = true;
    std::uint32_t previous_ = 0;
};

// The main loop adds this to its step accumulator; the battle screen calls it once as it loads, so that the
// loading time is not added.
std::int32_t GetLoopTimeDelta();
// The water animation's own delta.
std::int32_t GetWaterTimeDelta();
// Both clocks forget their readings, as before the first: a test starts from here, whatever ran before it.
void ResetTimeDeltaClocks();

} // namespace QN_Util
