#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>

namespace combat {

class battle_grid;

// The fire-order display's walk from the shooter's cell towards the target's: how far the line stays clear of the
// obstruction thresholds `a`, `b`, `c` (compared unsigned) and where it is stopped (by the ground, a solid element,
// or the obstruction reaching `d`, compared signed). Distances are in cells from the start cell; each output is
// set to 0 first and written only when its distance is not 0. Points off the grid are taken at its nearest cell
// and postures outside 0-3 at the nearest posture. True when the walk reaches the target's cell unblocked; a line
// blocked in its very first cell is blocked too (false, `blocked` 0). It stores nothing: one machine's view asks it.
bool LineOfFireWalk(const battle_grid& grid, const std::array<float, 4>& eyeHeights, const engine::Vector3& start,
                    const engine::Vector3& end, std::int32_t startPosture, std::int32_t endPosture, float& first,
                    float& second, float& third, float& blocked, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                    std::int32_t d);

} // namespace combat
