#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// Makes the point, on the ground, his move target, his mark on the occupancy following it.
void set_move_target(battle::soldier& member, const engine::Vector3& point);
// Makes the point his destination as well as his move target.
void set_destination(battle::soldier& member, const engine::Vector3& point);
// Step 0 walks on to the next waypoint, or ends the walk; step 1 ends a firing episode.
void advance_path(battle::soldier& member, std::int32_t step);
// True when his movement started again after an interruption.
bool restart_orders(battle::soldier& member);
// Stops him where he stands.
bool stop_moving(battle::soldier& member);
// Stops him and has him move on after a pause.
bool stop_and_wait(battle::soldier& member);
// Drops his route, the curve and its cells; the cell he was heading for stays marked for him.
void clear_path(battle::soldier& member);
// What he does about the unit holding the next cell of his route; the relation code.
std::int32_t relation_to_cell_occupant(battle::soldier& member, std::int32_t cell);
// A vehicle backs up to its move target rather than turning round.
bool should_reverse(const battle::soldier& member);

} // namespace combat
