#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// The enemy the shooter can see whose weight (distance scaled by what each of them is) is smallest, -1 none;
// measured from the shooter's team position when `fromTeamPosition` is set. A tie keeps the first in battle order.
battle::SoldierIndex nearest_visible_enemy(bool fromTeamPosition, battle::soldier& shooter);

// Stores the nearest visible enemy on the shooter and lets a gun's crew take cover or look out; answers him,
// null when none.
battle::soldier* aim_at_nearest_enemy(battle::soldier& shooter);

// A distance weighed for target choice: a smaller weight is a better target.
float target_weight(const battle::soldier& shooter, float distance, const battle::soldier& candidate);

// A gun crew shows itself when the nearest enemy is far enough off and closes up when he comes near, at most once
// per exposure wait.
void update_crew_exposure(battle::soldier& shooter, const engine::Vector3& offset);

// The low byte of the soldier's team's flag; 0 when his team is not in the battle.
std::uint8_t team_flag(const battle::soldier& member);

} // namespace combat
