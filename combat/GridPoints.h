#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
} // namespace battle

namespace combat {

// Points and soldiers as the battle's grids see them. While no grid is built (before the world is loaded, or with no
// battle) every point lies on the field as it is given, no square is dangerous and no cell is crowded.

// A world point clamped into the grid.
engine::Vector3 clamp_to_grid(const engine::Vector3& point);
// The point in grid coordinates.
engine::Vector3 world_to_grid(const engine::Vector3& point);
// The point's x and z lie on the grid, where clamping would keep them.
bool on_grid(const engine::Vector3& point);
// The point, clamped into the grid, lies in a square of the square grid's outermost ring: the map's edge.
bool in_outer_square_ring(const engine::Vector3& point);
// The square grid's danger for his side on his square.
std::int32_t square_threat(const battle::soldier& member);
// His cell is marked occupied and another unit is recorded on it.
bool cell_taken_by_other(const battle::soldier& member);

} // namespace combat
