/*
 * Measures time as the difference between two readings of the installed game clock, which is
 * looked up afresh on each call.
 */
#include "util/GameTimer.h"

#include "util/GameClock.h"

namespace QN_Util {

GameTimer::GameTimer(std::uint32_t period) : start(0), period(period) {
    Reset();
}

std::int32_t GameTimer::Reset() {
    const GameClock* clock = gameClock.Get();
    start = clock != nullptr ? clock->GameClockMilliseconds() : 0;
    return start;
}

std::uint32_t GameTimer::GetElapsed() const {
    const GameClock* clock = gameClock.Get();
    if (clock == nullptr) {
        return 0;
    }
    // Unsigned subtraction wraps: a clock 5 below the start gives 4294967291.
    return static_cast<std::uint32_t>(clock->GameClockMilliseconds()) - static_cast<std::uint32_t>(start);
}

} // namespace QN_Util
