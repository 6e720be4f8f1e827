#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace combat {

class battle_grid;

// What a walk over the cells between two points found. The walk is integer-only: cell stepping and a 16.16
// line height, so both machines of a battle agree on every answer.
struct SightWalk {
    static constexpr std::int32_t kOpaque = 1000;
    bool clear = true;
    std::int32_t opacity = 0;
    // Blocked walks: the blocking cell's distance from the first cell, in cells.
    float blockDistance = 0.0f;
};

// A point as the walk reads it: its cell's two coordinates and its height in eighths of a unit.
struct SightCell {
    std::int32_t x, z, y;
};
SightCell SightCellOf(const battle_grid& grid, const engine::Vector3& point);

// The walk from `from` to `to`: the first cell counts only the weather, the `to` cell is never visited. Smoke
// counts unless `countSmoke` is false. Nothing is stored: views and other one-machine callers use this.
SightWalk WalkSightLine(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to,
                        bool countSmoke);

// The lock-step forms: a clear line stores its opacity in `lastOpacity` (the soldier's last sight opacity, which
// fire reads).
bool has_line_of_sight(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to,
                       std::int32_t& lastOpacity);
// Smoke does not count; a blocked line gives the distance in cells to the blocking cell and leaves the opacity.
bool line_clearance(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to, float& distance,
                    std::int32_t& lastOpacity);

} // namespace combat
