#include "util/GameTimer.h"

#include "util/GameClock.h"

namespace QN_Util {

GameTimer::GameTimer(std::uint32_t period) : start(0), period(period) {
    Reset();
}

std::int32_t GameTimer::Reset() {
    start = gameClock != nullptr ? gameClock->GameClockMilliseconds() : 0;
    return start;
}

std::uint32_t GameTimer::GetElapsed() const {
    if (gameClock == nullptr) {
        return 0;
    }
    return static_cast<std::uint32_t>(gameClock->GameClockMilliseconds()) - static_cast<std::uint32_t>(start);
}

} // namespace QN_Util
