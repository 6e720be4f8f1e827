#pragma once

#include "battle/records/BattleLimits.h"
#include "util/GameTimer.h"

#include <cstdint>
#include <optional>

namespace QN_Util {
class StateHasher;
}

namespace battle {

// Where the thinking scheduler stands: its budget timer and group-pass timer (made at its first call) and the
// rotating places in the soldier and group tables. Every battle set-up starts it afresh, so that the first pass of
// a battle and the soldier it starts from never depend on what the machine did before.
struct ThinkScheduler {
    static constexpr std::uint32_t kBudgetMs = 10;
    static constexpr std::uint32_t kGroupPeriodMs = 1000;

    void reset();
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::optional<QN_Util::GameTimer> think_timer;
    std::optional<QN_Util::GameTimer> group_think_timer;
    SoldierIndex soldier_cursor = 0;
    GroupIndex group_cursor = 0;
};

inline ThinkScheduler think_scheduler;

} // namespace battle
