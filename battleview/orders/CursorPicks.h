#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"

#include <cstdint>

// What lies under the cursor for the order placement: the ground, a unit's group and the terrain-logic cell. The
// battlefield is read through the picking the battle view installs (the camera's pixel ray from the near to the far
// clip plane and the collision query) and, while the overlay map is open, through the map.

// The ground point under the cursor: the hit of the ground categories nearest the ray's far end, or the map's point;
// false when there is none.
bool PickGroundUnderCursor(engine::Vector3& point, std::int32_t x, std::int32_t y);

// The group of the unit under the cursor (on the overlay map: the visible enemy group whose icon is there); kNone
// when there is none.
battle::GroupIndex PickGroupUnderCursor(std::int32_t x, std::int32_t y);

// The terrain-logic cell of a ground point as the frame-rate line reads it. Cells are taken by truncation toward
// zero from the world's origin, saturated so that a point far off the map stays off it.
struct CursorCell {
    std::int32_t column = battle::kNone;
    std::int32_t row = battle::kNone;
    // The cell element's value / 8 when the element carries flag 2, else 0.
    std::int32_t elementValue = 0;
};
CursorCell CursorCellAt(const engine::Vector3& point);
