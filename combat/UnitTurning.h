#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

class battle_grid;

// Turns him toward the point: at once for small turns and for heavy-weapon crews, otherwise by queuing a turn.
// The turn time in milliseconds, or 0 when none was queued. Mode 100 only aims a tank's turret; mode 21 makes a
// mortar crew turn like infantry.
std::int32_t turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode);
// Aims a vehicle's turret (mount 4) or one of its weapon mounts at the point.
void turn_vehicle_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mount);
// False at the first cell on the straight line between the two cells that he cannot pass in his posture; a cell
// off the grid blocks.
bool posture_line_clear(const battle::soldier& member, const battle_grid& grid, std::int32_t row1, std::int32_t col1,
                        std::int32_t row2, std::int32_t col2);

} // namespace combat
