#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// Moves `point` to the chosen cell of the searched footprint and answers its index there; -1 refuses (point
// unchanged) for a riding soldier, or where there are no grids.
std::int32_t choose_cover_position(battle::soldier& member, engine::Vector3& point, std::int32_t size, float heading,
                                   std::int32_t postureIndex, std::int32_t footprintArgument);

} // namespace combat
