#include "combat/GridSightFan.h"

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

// The distance in cells from a line's first cell to its step `major`, `minor` cells aside.
float Distance(std::int64_t major, std::int64_t minor) {
    const auto along = static_cast<float>(major);
    const auto across = static_cast<float>(minor);
    return std::sqrt(along * along + across * across);
}

} // namespace

GridSightFan::GridSightFan(const battle_grid& grid, std::span<const engine::Vector3> points)
    : grid_(grid), points_(points), elements_(cell_word::kElementMask + 1) {
    cells_.reserve(points.size());
    for (const engine::Vector3& point : points) {
        cells_.push_back(SightCellOf(grid, point));
    }
    if (grid.elements == nullptr) {
        return;
    }
    for (std::size_t type = 0; type < elements_.size(); ++type) {
        const RV_GameSystem::ElementRecord& record = grid.elements->records[type];
        ElementSight& sight = elements_[type];
        sight.height = record[element_slot::kHeight];
        sight.solid = (record[element_slot::kFlags] & element_flag::kSolid) != 0 ? 1 : 0;
        for (std::size_t band = 0; band < sight.costs.size(); ++band) {
            sight.costs[band] = record[element_slot::kSightCost + band];
        }
    }
}

void GridSightFan::Walk(std::size_t from, std::span<float> distances) const {
    const SightCell& a = cells_[from];
    const bool fromInside = grid_.inside(a.x, a.z);
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        const SightCell& b = cells_[k];
        if (fromInside && grid_.inside(b.x, b.z)) {
            distances[k] = WalkLine(a, b);
            continue;
        }
        // A line with an end off the grid is clipped to it: the general walk knows how.
        float distance = 0.0f;
        std::int32_t opacity = 0;
        distances[k] = line_clearance(grid_, points_[from], points_[k], distance, opacity) ? kClear : distance;
    }
}

// WalkSightLine without smoke, for two ends on the grid: the same steps, heights and opacity.
float GridSightFan::WalkLine(const SightCell& a, const SightCell& b) const {
    const std::int32_t dx = b.x - a.x;
    const std::int32_t dz = b.z - a.z;
    const bool xMajor = std::abs(dz) < std::abs(dx);
    const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dz);
    if (n == 0 || !grid_.built()) {
        return kClear;
    }
    const std::int64_t minor = xMajor ? std::abs(dz) : std::abs(dx);
    const std::int64_t stepX = dx >= 0 ? grid_.cols : -grid_.cols;
    const std::int64_t stepZ = dz >= 0 ? 1 : -1;
    const std::int64_t majorStride = xMajor ? stepX : stepZ;
    const std::int64_t minorStride = xMajor ? stepZ : stepX;
    const std::int64_t weather = grid_.weather_sight_cost;
    const std::uint32_t* cells = grid_.cells.data();
    const std::int64_t slope = static_cast<std::int64_t>(b.y - a.y) * kOne / n;
    // The line's height plus a half, so that a shift rounds it to whole eighths half up.
    std::int64_t h = static_cast<std::int64_t>(a.y) * kOne + kHalf;
    std::int64_t index = static_cast<std::int64_t>(a.x) * grid_.cols + a.z;
    // The first cell is the viewer's own: only its ground counts.
    std::int64_t opacity = weather;
    if ((h >> 16) - cell_word::Height(cells[index]) <= 0 || opacity >= SightWalk::kOpaque) {
        return 0.0f;
    }
    std::int64_t error = n / 2;
    std::int64_t minorSteps = 0;
    for (std::int64_t i = 1; i < n; ++i) {
        h += slope;
        error += minor;
        // The minor step as a mask, so that the loop does not branch on the line's slope.
        const std::int64_t carry = -static_cast<std::int64_t>(error >= n);
        error -= n & carry;
        index += (minorStride & carry) + majorStride;
        minorSteps -= carry;

        const std::uint32_t word = cells[index];
        const std::int64_t clearance = (h >> 16) - cell_word::Height(word);
        if (clearance <= 0) {
            return Distance(i, minorSteps);
        }
        const ElementSight& element = elements_[static_cast<std::size_t>(cell_word::Element(word))];
        if (element.height >= clearance) {
            if (element.solid != 0) {
                return Distance(i, minorSteps);
            }
            const auto band = static_cast<std::size_t>((clearance > 6) + (clearance > 12) + (clearance > 16));
            // Negative costs in a broken table must not double without bound.
            opacity = std::max<std::int64_t>(2 * opacity + element.costs[band], INT32_MIN);
        }
        opacity += weather;
        if (opacity >= SightWalk::kOpaque) {
            return Distance(i, minorSteps);
        }
    }
    return kClear;
}

} // namespace combat
