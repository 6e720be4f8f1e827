#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
} // namespace battle

namespace combat {

// A soldier's movement over the installed grids (see UnitMovement); while no grids are installed there is no field to
// move on and nobody moves.

// `mode` 0-2 is quick, crouched or crawling.
void start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode, std::int32_t range,
                std::int32_t delay);
void move_towards(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& target);
// Non-zero when refused.
std::int32_t set_posture(battle::soldier& member, std::int32_t posture);
// Sets the point's height to the ground under him.
void ground_height_at(battle::soldier& member, engine::Vector3& point);
void incapacitate(battle::soldier& member);
void fall_casualty(battle::soldier& member);
// Occupancy: his own marks taken off the grid (his cell's and his move target's; a soldier not yet placed must not
// clear whoever holds the cell numbers he starts with), and his footprint marked at the cell of his `move_target`,
// which becomes his `target_cell`.
void leave_occupancy(battle::soldier& member);
void mark_move_target(battle::soldier& member);

} // namespace combat
