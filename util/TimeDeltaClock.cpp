/*
 * Measures elapsed milliseconds with two separate clocks, so that reading the loop's delta does
 * not shorten the water's.
 */
#include "util/TimeDeltaClock.h"

#include "platform/timer/Clock.h"
#include "util/PlatformClock.h"

namespace QN_Util {
namespace {

TimeDeltaClock loopClock;
TimeDeltaClock waterClock;

std::uint32_t PlatformNow() {
    // The platform timer stands in while no PlatformClock is installed.
    const PlatformClock* clock = platformClock.Get();
    return clock != nullptr ? clock->PlatformMilliseconds() : platform::timer::TimeGetTime();
}

} // namespace

std::int32_t TimeDeltaClock::Delta(std::uint32_t now) {
    // A first call measures from itself, giving 0. From 0xFFFFFFF0 to 0x10 the delta is 32.
    const std::uint32_t previous = firstCall_ ? now : previous_;
    firstCall_ = false;
    previous_ = now;
    // The stamps wrap at 2^32; their difference does not.
    return static_cast<std::int32_t>(now - previous);
}

std::int32_t GetLoopTimeDelta() {
    return loopClock.Delta(PlatformNow());
}

std::int32_t GetWaterTimeDelta() {
    return waterClock.Delta(PlatformNow());
}

void ResetTimeDeltaClocks() {
    loopClock.Reset();
    waterClock.Reset();
}

} // namespace QN_Util
