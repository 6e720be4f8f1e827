#include "combat/GridSightFan.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"
#include "combat/LineFixedPoint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace combat {

namespace {

// A line's minor offsets are stepped in 16.48 fixed point, by n's reciprocal rounded up: step i's offset, the
// floor of (n / 2 + i minor) / n, comes out exact while n cubed stays well below 2^48, and nothing overflows.
constexpr int kFixedShift = 48;
constexpr std::int64_t kLongestFixedLine = 46340;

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
    // Without a table every element is open ground.
    for (std::size_t type = 0; type < elements_.size() && grid.elements != nullptr; ++type) {
        const RV_GameSystem::ElementRecord& record = grid.elements->records[type];
        ElementSight& sight = elements_[type];
        sight.height = record[element_slot::kHeight];
        sight.solid = (record[element_slot::kFlags] & element_flag::kSolid) != 0 ? 1 : 0;
        for (std::size_t band = 0; band < sight.costs.size(); ++band) {
            sight.costs[band] = record[element_slot::kSightCost + band];
        }
    }
    FindTops();
    reciprocals_.resize(
        static_cast<std::size_t>(std::clamp<std::int64_t>(std::max(grid.cols, grid.rows), 0, kLongestFixedLine)) + 1);
    for (std::size_t n = 1; n < reciprocals_.size(); ++n) {
        reciprocals_[n] = ((std::uint64_t{1} << kFixedShift) + n - 1) / n;
    }
}

void GridSightFan::FindTops() {
    const std::size_t cells = std::min(grid_.cells.size(), static_cast<std::size_t>(std::max(0, grid_.cell_count)));
    tops_.assign(grid_.cells.size(), kHighestTop);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::uint32_t word = grid_.cells[cell];
        const std::int64_t element = elements_[static_cast<std::size_t>(cell_word::Element(word))].height;
        tops_[cell] = static_cast<std::uint16_t>(
            std::min<std::int64_t>(cell_word::Height(word) + std::max<std::int64_t>(element, 0), kHighestTop));
    }
    FindSpanTops();
}

void GridSightFan::FindSpanTops() {
    spanTops_.assign(tops_.size() * kOctants, kHighestTop);
    const std::int32_t cols = grid_.cols;
    const std::int32_t rows = grid_.rows;
    if (cols <= 0 || rows <= 0 || static_cast<std::size_t>(grid_.cell_count) > tops_.size()) {
        return;
    }
    for (std::int32_t octant = 0; octant < kOctants; ++octant) {
        const std::int32_t stepX = (octant & 4) != 0 ? -1 : 1;
        const std::int32_t stepZ = (octant & 2) != 0 ? -1 : 1;
        const bool xMajor = (octant & 1) != 0;
        std::uint16_t* octantTops = spanTops_.data() + static_cast<std::size_t>(octant) * tops_.size();
        for (std::int32_t x = 0; x < cols; ++x) {
            for (std::int32_t z = 0; z < rows; ++z) {
                // Step `along` of a span lies at most `along` cells aside.
                std::uint16_t top = 0;
                for (std::int32_t along = 0; along < kSpan; ++along) {
                    for (std::int32_t aside = 0; aside <= along; ++aside) {
                        const std::int32_t nearX = x + (xMajor ? along : aside) * stepX;
                        const std::int32_t nearZ = z + (xMajor ? aside : along) * stepZ;
                        if (grid_.inside(nearX, nearZ)) {
                            top = std::max(top, tops_[static_cast<std::size_t>(grid_.index_of(nearX, nearZ))]);
                        }
                    }
                }
                octantTops[grid_.index_of(x, z)] = top;
            }
        }
    }
}

bool GridSightFan::WalksItself(const SightCell& end) const {
    return grid_.inside(end.x, end.z) && end.y <= kHighestTop;
}

void GridSightFan::Walk(std::size_t from, std::span<float> distances) const {
    const SightCell& a = cells_[from];
    Viewer viewer{a, static_cast<std::int64_t>(a.x) * grid_.cols + a.z, grid_.weather_sight_cost};
    const bool fromInside = grid_.built() && WalksItself(a);
    if (fromInside) {
        // The first cell is the viewer's own: only its ground counts.
        viewer.stopsAtOnce = a.y - cell_word::Height(grid_.cells[static_cast<std::size_t>(viewer.index)]) <= 0 ||
                             viewer.weather >= SightWalk::kOpaque;
        viewer.opaqueStep =
            viewer.weather > 0 ? (SightWalk::kOpaque - 1) / viewer.weather : std::numeric_limits<std::int64_t>::max();
    }
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        const SightCell& b = cells_[k];
        if (fromInside && WalksItself(b) &&
            std::max(std::abs(b.x - a.x), std::abs(b.z - a.z)) < std::ssize(reciprocals_)) {
            distances[k] = WalkLine(viewer, b);
            continue;
        }
        // A line with an end off the grid, or above the highest ground, takes the general walk, which clips it.
        float distance = 0.0f;
        std::int32_t opacity = 0;
        distances[k] = line_clearance(grid_, points_[from], points_[k], distance, opacity) ? kClear : distance;
    }
}

// WalkSightLine without smoke, for two ends on the grid: the same steps, heights and opacity.
float GridSightFan::WalkLine(const Viewer& viewer, const SightCell& b) const {
    const SightCell& a = viewer.cell;
    const std::int32_t dx = b.x - a.x;
    const std::int32_t dz = b.z - a.z;
    const bool xMajor = std::abs(dz) < std::abs(dx);
    const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dz);
    if (n == 0) {
        return kClear;
    }
    if (viewer.stopsAtOnce) {
        return 0.0f;
    }
    const std::int64_t minor = xMajor ? std::abs(dz) : std::abs(dx);
    const std::int64_t stepX = dx >= 0 ? grid_.cols : -grid_.cols;
    const std::int64_t stepZ = dz >= 0 ? 1 : -1;
    const std::int64_t majorStride = xMajor ? stepX : stepZ;
    const std::int64_t minorStride = xMajor ? stepZ : stepX;
    const std::int64_t weather = viewer.weather;
    const std::uint32_t* cells = grid_.cells.data();
    const std::int64_t slope = static_cast<std::int64_t>(b.y - a.y) * kFixedOne / n;
    // The line's height plus a half, so that a shift rounds it to whole eighths half up.
    std::int64_t h = static_cast<std::int64_t>(a.y) * kFixedOne + kFixedHalf;
    std::int64_t index = viewer.index;
    std::int64_t opacity = weather;
    const std::uint64_t reciprocal = reciprocals_[static_cast<std::size_t>(n)];
    const std::uint64_t along = static_cast<std::uint64_t>(minor) * reciprocal;
    std::uint64_t across = static_cast<std::uint64_t>(n / 2) * reciprocal;
    std::int64_t row = index;
    const auto advance = [&](std::int64_t steps) {
        h += steps * slope;
        across += steps * along;
        row += steps * majorStride;
        index = row + static_cast<std::int64_t>(across >> kFixedShift) * minorStride;
    };
    const auto stop = [&](std::int64_t i) { return Distance(i, static_cast<std::int64_t>(across >> kFixedShift)); };
    const std::uint16_t* tops = tops_.data();
    const auto octant = static_cast<std::size_t>((dx < 0 ? 4 : 0) + (dz < 0 ? 2 : 0) + (xMajor ? 1 : 0));
    const std::uint16_t* spanTops = spanTops_.data() + octant * tops_.size();
    // The lowest the line runs over a span, below its height at the span's first step.
    const std::int64_t spanDip = std::min<std::int64_t>(0, (kSpan - 1) * slope);
    advance(1);
    // Over cells whose top the line clears, a step only adds the weather: run over them up to the step where the
    // weather alone makes the line opaque.
    std::int64_t end = std::min(n, viewer.opaqueStep);
    for (std::int64_t i = 1; i < n;) {
        const std::int64_t start = i;
        while (i < end) {
            if (i + kSpan <= end && ((h + spanDip) >> 16) > spanTops[index]) {
                advance(kSpan);
                i += kSpan;
                continue;
            }
            // Something the span may cross reaches the line's height: its cells one by one.
            const std::int64_t spanEnd = std::min(end, i + kSpan);
            while (i < spanEnd && (h >> 16) > tops[index]) {
                advance(1);
                ++i;
            }
            if (i < spanEnd) {
                break;
            }
        }
        opacity += (i - start) * weather;
        if (i == n) {
            break;
        }
        const std::uint32_t word = cells[index];
        const std::int64_t clearance = (h >> 16) - cell_word::Height(word);
        if (clearance <= 0) {
            return stop(i);
        }
        const ElementSight& element = elements_[static_cast<std::size_t>(cell_word::Element(word))];
        if (element.height >= clearance) {
            if (element.solid != 0) {
                return stop(i);
            }
            const auto band = static_cast<std::size_t>((clearance > 6) + (clearance > 12) + (clearance > 16));
            // Negative costs in a broken table must not double without bound.
            opacity = std::max<std::int64_t>(2 * opacity + element.costs[band], INT32_MIN);
        }
        opacity += weather;
        if (opacity >= SightWalk::kOpaque) {
            return stop(i);
        }
        advance(1);
        ++i;
        end = weather > 0 ? std::min(n, i - 1 + (SightWalk::kOpaque - opacity + weather - 1) / weather) : n;
    }
    return kClear;
}

} // namespace combat
