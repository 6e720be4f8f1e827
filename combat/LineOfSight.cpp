#include "combat/LineOfSight.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace combat {

namespace {

constexpr std::int64_t kOne = 65536;
constexpr std::int64_t kHalf = 0x8000;
constexpr std::int32_t kSmokeOpacity = 128;

struct CellPoint {
    std::int32_t x, z, y;
};

CellPoint CellOf(const battle_grid& grid, const engine::Vector3& point) {
    engine::Vector3 cell = point;
    grid.transform.world_to_grid(cell);
    return {static_cast<std::int32_t>(cell.x), static_cast<std::int32_t>(cell.z),
            static_cast<std::int32_t>(point.y * 8.0f)};
}

// The element's sight cost for a line passing `clearance` eighths above the ground.
std::int32_t SightSlot(std::int32_t clearance) {
    if (clearance > 16) {
        return element_slot::kSightCost + 3;
    }
    if (clearance > 12) {
        return element_slot::kSightCost + 2;
    }
    return clearance > 6 ? element_slot::kSightCost + 1 : element_slot::kSightCost;
}

SightWalk Blocked(const CellPoint& start, std::int32_t x, std::int32_t z, std::int64_t opacity) {
    const auto dx = static_cast<float>(x - start.x);
    const auto dz = static_cast<float>(z - start.z);
    return {false, static_cast<std::int32_t>(std::min<std::int64_t>(opacity, SightWalk::kOpaque)),
            std::sqrt(dx * dx + dz * dz)};
}

} // namespace

SightWalk WalkSightLine(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to,
                        bool countSmoke) {
    const CellPoint a = CellOf(grid, from);
    const CellPoint b = CellOf(grid, to);
    const std::int32_t dx = std::abs(b.x - a.x);
    const std::int32_t dz = std::abs(b.z - a.z);
    const std::int32_t stepX = b.x >= a.x ? 1 : -1;
    const std::int32_t stepZ = b.z >= a.z ? 1 : -1;
    const bool xMajor = dz < dx;
    const std::int32_t n = xMajor ? dx : dz;
    const std::int32_t minor = xMajor ? dz : dx;
    if (n == 0 || !grid.built()) {
        return {};
    }
    std::int64_t h = static_cast<std::int64_t>(a.y) * kOne;
    const std::int64_t slope = static_cast<std::int64_t>(b.y - a.y) * kOne / n;
    std::int32_t error = n / 2;
    std::int32_t x = a.x;
    std::int32_t z = a.z;
    std::int64_t opacity = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        // A cell beyond the map (only an end point lies there) is open air.
        if (grid.inside(x, z)) {
            const std::uint32_t word = grid.word(grid.index_of(x, z));
            const std::int64_t line = (h >> 16) + ((h & kHalf) != 0 ? 1 : 0);
            const std::int64_t clearance = line - cell_word::Height(word);
            if (clearance <= 0) {
                return Blocked(a, x, z, opacity);
            }
            if (i > 0) {
                if (countSmoke) {
                    opacity += static_cast<std::int64_t>(cell_word::Smoke(word)) * kSmokeOpacity;
                }
                const std::int32_t type = cell_word::Element(word);
                if (grid.element_value(type, element_slot::kHeight) >= clearance) {
                    if ((grid.element_value(type, element_slot::kFlags) & element_flag::kSolid) != 0) {
                        return Blocked(a, x, z, opacity);
                    }
                    const auto band = static_cast<std::int32_t>(std::min<std::int64_t>(clearance, 17));
                    // Negative costs in a broken table must not double without bound.
                    opacity =
                        std::max<std::int64_t>(2 * opacity + grid.element_value(type, SightSlot(band)), INT32_MIN);
                }
            }
        }
        opacity += grid.weather_sight_cost;
        if (opacity >= SightWalk::kOpaque) {
            return Blocked(a, x, z, opacity);
        }
        h += slope;
        error += minor;
        if (error >= n) {
            error -= n;
            (xMajor ? z : x) += xMajor ? stepZ : stepX;
        }
        (xMajor ? x : z) += xMajor ? stepX : stepZ;
    }
    return {true, static_cast<std::int32_t>(opacity), 0.0f};
}

bool has_line_of_sight(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to,
                       std::int32_t& lastOpacity) {
    const SightWalk walk = WalkSightLine(grid, from, to, true);
    if (walk.clear) {
        lastOpacity = walk.opacity;
    }
    return walk.clear;
}

bool line_clearance(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to, float& distance,
                    std::int32_t& lastOpacity) {
    const SightWalk walk = WalkSightLine(grid, from, to, false);
    if (walk.clear) {
        lastOpacity = walk.opacity;
    } else {
        distance = walk.blockDistance;
    }
    return walk.clear;
}

} // namespace combat
