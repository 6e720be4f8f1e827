#pragma once

namespace battle {
class soldier;
}

namespace combat {

// The shooter's aim at his target record: where the target point lies (refreshed from the target unless
// `keepPoint`), on the ground, and the vector, heading, cell and distance to it from the shooter (a crew member
// measures from his vehicle). False for a vehicle object, and when there is no target to take the point from.
bool update_geometry(battle::soldier& shooter, bool keepPoint);

// The target's concealment and protection: from the ground he stands on against indirect fire and for a vehicle,
// his own for a man on foot. False, both -1, without a target soldier.
bool update_target_cover(battle::soldier& shooter);

} // namespace combat
