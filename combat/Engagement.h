#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"

namespace battle {
class soldier;
}

namespace combat {

// Fills the shooter's target record against a soldier: weapon and kind, cover, the target's under-fire marks, the
// turn, the burst and the first aim point, and starts the fire cycle. A target he cannot aim at directly (in a
// building, unspotted or out of sight) is fired on as a point. A vehicle object hands the target to its crew.
// `reserved` is kept for the callers that pass it; it changes nothing.
bool engage_unit(battle::soldier& shooter, battle::SoldierIndex target, bool reserved, bool grenadesAllowed);
// Area fire, or smoke, at a ground point.
bool engage_point(battle::soldier& shooter, const engine::Vector3& point, bool smoke, bool grenadesAllowed);

// A crew member brings his weapon's mount, the turret or the hull to bear on the target point.
void turn_vehicle_to_target(battle::soldier& crewMember);

// Whether a man on foot closes with the target of his record: a charge from within 10 units (or any distance when
// forced), a blow from 5 or less, after which the target fights back.
bool react_to_enemy(battle::soldier& shooter, bool force);

} // namespace combat
