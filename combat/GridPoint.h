#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace combat {

// A point converted to grid coordinates, clamped into the grid and converted back: where orders may aim.
engine::Vector3 snapped_to_grid(const engine::Vector3& point);
// The same, standing on the ground there.
engine::Vector3 snapped_to_ground(const engine::Vector3& point);
// A point off the grid snapped onto the ground at its edge; a point on the grid kept exactly as it is, so that
// what a player aims at inside the battlefield is never moved.
engine::Vector3 kept_on_grid(const engine::Vector3& point);
// The point a defend-type order guards: `radius` out from the centre along the facing (whole degrees), on the
// ground.
engine::Vector3 defended_point(const engine::Vector3& centre, std::int32_t facing, std::int32_t radius);

} // namespace combat
