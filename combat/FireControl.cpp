/*
 * Provides the plain fire cycle used while no other fire control is installed: starting a cycle
 * sets the timer, and both ways of ending a burst start the same wait before a new target.
 */
#include "combat/FireControl.h"

#include "battle/BattleTables.h"
#include "battle/Soldier.h"
#include "combat/UnitActions.h"

namespace combat {

bool FireControl::start_fire_cycle(battle::soldier& shooter) {
    shooter.fire_timer = fire_delay(shooter);
    return true;
}

namespace {

// Before a new target may be chosen.
constexpr std::int32_t kRetargetWaitMs = 3000;
constexpr std::int32_t kWaitAction = 2;

} // namespace

void FireControl::release_target(battle::soldier& shooter) {
    // Fire mode 1 leaves the count alone, and the test above zero keeps it from going negative.
    // The target record is not cleared here, unlike in `stop_firing`.
    battle::soldier* target = battle::soldier_at(shooter.tracked_enemy);
    if (target != nullptr && shooter.fire_mode != 1 && target->engaged_by > 0) {
        --target->engaged_by;
    }
    shooter.retarget_delay = kRetargetWaitMs;
    shooter.firing = 0;
    shooter.queue_action(kWaitAction, unit_action::kRequest, 0, 0);
}

void FireControl::stop_firing(battle::soldier& shooter) {
    shooter.target.Clear();
    shooter.firing = 0;
    shooter.retarget_delay = kRetargetWaitMs;
    shooter.queue_action(kWaitAction, unit_action::kRequest, 0, 0);
}

FireControl& fire_control() {
    return QN_Util::InstalledOrStandIn(fireControl);
}

} // namespace combat
