#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace combat {

class battle_grid;

// Sector 0-7 of a heading in radians (0 faces -z, a quarter turn +x); sector 0 takes both bounds around 0.
std::int32_t heading_to_octant(float heading);

// Tests of one cell index, each false for a cell outside the grid.
bool cell_is_type_11(const battle_grid& grid, std::int32_t cell);
// Vehicles may enter (flag 4) and the element stands below 13 eighths.
bool cell_passable_for_vehicles(const battle_grid& grid, std::int32_t cell);
// Element types 26, 30, 32, 36, 39 and 42.
bool cell_in_low_cover_types(const battle_grid& grid, std::int32_t cell);
// Element types 60, 63 and 66.
bool cell_in_high_cover_types(const battle_grid& grid, std::int32_t cell);
// 0 when both cells or neither are crouching ground (type 17), 2 when leaving it, 1 when entering it.
std::int32_t crouch_ground_change(const battle_grid& grid, std::int32_t from, std::int32_t to);
bool cell_is_mined(const battle_grid& grid, std::int32_t cell);
// A crater or rough ground (types 59 and 19).
bool cell_is_crater(const battle_grid& grid, std::int32_t cell);

// A cell as a unit in `posture` (0-2) may enter it: the element type when it may not, -1 free, -2 passable but
// marked by a unit (a vehicle body or an occupant). A cell outside the grid counts as marked.
std::int32_t cell_kind(const battle_grid& grid, std::int32_t x, std::int32_t z, std::int32_t posture);
std::int32_t cell_kind_at_point(const battle_grid& grid, const engine::Vector3& point, std::int32_t posture);

} // namespace combat
