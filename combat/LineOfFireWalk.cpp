/*
 * Follows a straight line over the battle grid, comparing its height with the ground of each
 * visited cell and summing what obstructs it. LineOfFireWalk turns both points into cells and eye
 * heights in eighths of a unit, then advances one cell per step along the longer axis. Marks in
 * the cell, elements that reach up to the line and the weather feed one running sum. Three
 * thresholds on that sum only record a distance, while ground, a solid element or the fourth
 * threshold ends the walk.
 */
#include "combat/LineOfFireWalk.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"
#include "combat/LineFixedPoint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace combat {

namespace {

// Each unit mark in a cell adds 128.
constexpr std::uint32_t kUnitDivisor = 32;

// The cell on one axis, truncated, within 0 .. limit - 1 (a coordinate that is not a number counts as 0).
std::int32_t CellOnAxis(float coordinate, float origin, std::int32_t limit) {
    float cell = (coordinate - origin) * grid_transform::kCellsPerUnit;
    if (!(cell >= 0.0f)) {
        cell = 0.0f;
    }
    cell = std::min(cell, static_cast<float>(limit - 1));
    return static_cast<std::int32_t>(cell);
}

// The eye in eighths of a unit, as a 16-bit value.
std::int64_t EyeEighths(float eye, float ground) {
    float eighths = (eye + ground) * 8.0f;
    // The bound keeps the value inside int32 range, because casting a larger float or a NaN is
    // undefined. An eye 1.5 above ground at 2.0 gives 3.5 * 8 = 28.
    if (!(std::fabs(eighths) < 1.0e9f)) {
        eighths = 0.0f;
    }
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(eighths));
}

// The lower the line passes, the earlier the slot: clearances up to 6, 7 to 12, 13 to 16, and
// above 16 each have their own cost.
std::int32_t ObstructionSlot(std::int64_t clearance) {
    if (clearance > 16) {
        return element_slot::kSightCost + 3;
    }
    if (clearance > 12) {
        return element_slot::kSightCost + 2;
    }
    return clearance > 6 ? element_slot::kSightCost + 1 : element_slot::kSightCost;
}

// The sum can double at each cell, so it is computed in 64 bits and pinned here instead of
// overflowing.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

float CellDistance(std::int32_t dx, std::int32_t dz) {
    return std::sqrt(static_cast<float>(dx * dx + dz * dz));
}

} // namespace

bool LineOfFireWalk(const battle_grid& grid, const std::array<float, 4>& eyeHeights, const engine::Vector3& start,
                    const engine::Vector3& end, std::int32_t startPosture, std::int32_t endPosture, float& first,
                    float& second, float& third, float& blocked, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                    std::int32_t d) {
    first = second = third = blocked = 0.0f;
    if (!grid.built()) {
        return true;
    }
    const engine::Vector3& origin = grid.transform.origin;
    const std::int32_t x0 = CellOnAxis(start.x, origin.x, grid.cols);
    const std::int32_t z0 = CellOnAxis(start.z, origin.z, grid.rows);
    const std::int32_t x1 = CellOnAxis(end.x, origin.x, grid.cols);
    const std::int32_t z1 = CellOnAxis(end.z, origin.z, grid.rows);
    const std::int64_t h0 = EyeEighths(eyeHeights[static_cast<std::size_t>(std::clamp(startPosture, 0, 3))], start.y);
    const std::int64_t h1 = EyeEighths(eyeHeights[static_cast<std::size_t>(std::clamp(endPosture, 0, 3))], end.y);

    const std::int32_t dx = std::abs(x1 - x0);
    const std::int32_t dz = std::abs(z1 - z0);
    // A perfect diagonal counts as a z walk, which matters because the choice also selects the
    // rounding rule below.
    const bool zWalk = dz >= dx;
    const std::int32_t n = zWalk ? dz : dx;
    if (n == 0) {
        return true;
    }
    const std::int32_t minor = zWalk ? dx : dz;
    const std::int32_t stepX = x1 >= x0 ? 1 : -1;
    const std::int32_t stepZ = z1 >= z0 ? 1 : -1;
    std::int64_t r = h0 * kFixedOne;
    const std::int64_t slope = (h1 * kFixedOne - r) / n;
    // Starting at half of n centres the minor steps. With n = 5 and minor = 2 the error runs 2, 4,
    // 6 (step, leaves 1), 3, 5 (step, leaves 0), giving two minor moves.
    std::int32_t error = n / 2;
    std::int32_t x = x0;
    std::int32_t z = z0;
    std::int32_t s = 0;
    bool passedA = false;
    bool passedB = false;
    bool passedC = false;

    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint32_t word = grid.word(grid.index_of(x, z));
        const std::int64_t ground = cell_word::Height(word);
        // The two axes round the line's height differently: this is the rule the display was tuned with.
        const bool roundUp = zWalk ? (r & kFixedHalf) != 0 : ground != 0;
        // At a height of 10.25 a z walk yields 10, while an x walk over ground 5 yields 11.
        const std::int64_t line = (r >> 16) + (roundUp ? 1 : 0);
        const float distance = CellDistance(x - x0, z - z0);
        if (ground >= line) {
            blocked = distance;
            return false;
        }
        // The start cell adds no marks or element cost; its ground and the weather still count.
        if (i > 0) {
            const std::int64_t clearance = line - ground;
            s = Saturate(static_cast<std::int64_t>(s) + (word & cell_word::kSmokeMask) / kUnitDivisor);
            const std::int32_t type = cell_word::Element(word);
            if (grid.element_value(type, element_slot::kHeight) >= clearance) {
                if ((grid.element_value(type, element_slot::kFlags) & element_flag::kSolid) != 0) {
                    blocked = distance;
                    return false;
                }
                // Doubling comes before the cost is added, so earlier obstruction weighs more: 100
                // with a cost of 30 becomes 230.
                s = Saturate(2 * static_cast<std::int64_t>(s) + grid.element_value(type, ObstructionSlot(clearance)));
            }
        }
        s = Saturate(static_cast<std::int64_t>(s) + grid.weather_sight_cost);
        // Seen unsigned, a negative sum is huge and passes the three thresholds, yet stays below a
        // non-negative `d`. These checks precede the `d` test so that the stopping cell can still
        // record its distance.
        const auto unsignedSum = static_cast<std::uint32_t>(s);
        if (!passedA && unsignedSum >= a) {
            passedA = true;
            first = distance;
        }
        if (!passedB && unsignedSum >= b) {
            passedB = true;
            second = distance;
        }
        if (!passedC && unsignedSum >= c) {
            passedC = true;
            third = distance;
        }
        if (s >= d) {
            blocked = distance;
            return false;
        }
        r += slope;
        error += minor;
        if (error >= n) {
            error -= n;
            (zWalk ? x : z) += zWalk ? stepX : stepZ;
        }
        (zWalk ? z : x) += zWalk ? stepZ : stepX;
    }
    return true;
}

} // namespace combat
