#pragma once

#include "shell/base/Neighbours.h"
#include "util/GameClock.h"
#include "util/GameTimer.h"

#include <cstdint>

// The clocks the battle reads: the game clock its timers run on and the network turns its orders are stamped with.
namespace battle {

// 0 while no game runs.
inline std::int32_t game_clock_now() {
    const QN_Util::GameClock* clock = QN_Util::gameClock.Get();
    return clock != nullptr ? clock->GameClockMilliseconds() : 0;
}

inline bool timer_due(const QN_Util::GameTimer& timer) {
    return timer.GetElapsed() >= timer.period;
}

inline void restart_timer(QN_Util::GameTimer& timer, std::uint32_t period) {
    timer.period = period;
    timer.Reset();
}

// The low 32 bits of the present turn: the issue turn of an order the battle plans itself.
inline std::int32_t present_issue_turn() {
    const std::int64_t turn = shell::Net().PresentTurn();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(turn)));
}

inline std::int64_t next_frame_turn() {
    return shell::Net().NextFrameTurn();
}

} // namespace battle
