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

// A line's minor offsets are stepped in 32.32 fixed point, by n's reciprocal rounded up: step i's offset, the floor
// of (n / 2 + i minor) / n, comes out exact while n^2 (n - 1) + (n - 1)^2 stays below 2^32.
constexpr int kFixedShift = 32;
constexpr std::int64_t kLongestFixedLine = 1600;

// A line's rise per step, in 16.16 truncated toward zero, by n's 2^48 reciprocal rounded up where the rise fits 16
// bits: the quotient's excess, below 2^-16, stays under the 1 / n between quotients. A division would hold up the
// line's first test.
constexpr int kRiseShift = 48;
constexpr std::int64_t kLongestReciprocalRise = 0xFFFF;

std::int64_t Slope(std::int64_t rise, std::int64_t n, std::uint64_t reciprocal) {
    const std::int64_t size = std::abs(rise);
    if (size > kLongestReciprocalRise) {
        return rise * kFixedOne / n;
    }
    const auto quotient = static_cast<std::int64_t>(static_cast<std::uint64_t>(size) * reciprocal >> (kRiseShift - 16));
    return rise < 0 ? -quotient : quotient;
}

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
    for (const SightCell& cell : cells_) {
        walksItself_.push_back(WalksItself(cell) ? 1 : 0);
    }
    linesFit_ = std::max(grid.cols, grid.rows) <= kLongestFixedLine;
    reciprocals_.resize(
        static_cast<std::size_t>(std::clamp<std::int64_t>(std::max(grid.cols, grid.rows), 0, kLongestFixedLine)) + 1);
    for (std::size_t n = 1; n < reciprocals_.size(); ++n) {
        reciprocals_[n] = {((std::uint64_t{1} << kFixedShift) + n - 1) / n,
                           ((std::uint64_t{1} << kRiseShift) + n - 1) / n};
    }
}

std::size_t GridSightFan::Place(bool xMajor, std::int32_t x, std::int32_t z) const {
    const std::int64_t cols = grid_.cols;
    return static_cast<std::size_t>(xMajor ? x * cols + z : z * cols + x);
}

void GridSightFan::FindTops() {
    const std::size_t cells = std::min(grid_.cells.size(), static_cast<std::size_t>(std::max(0, grid_.cell_count)));
    std::vector<std::uint16_t>& tops = tops_[1];
    tops.assign(grid_.cells.size(), kHighestTop);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::uint32_t word = grid_.cells[cell];
        const std::int64_t element = elements_[static_cast<std::size_t>(cell_word::Element(word))].height;
        tops[cell] = static_cast<std::uint16_t>(
            std::min<std::int64_t>(cell_word::Height(word) + std::max<std::int64_t>(element, 0), kHighestTop));
    }
    tops_[0].assign(tops.size(), kHighestTop);
    zMajorWords_.assign(tops.size(), 0);
    for (std::int32_t x = 0; x < grid_.cols; ++x) {
        for (std::int32_t z = 0; z < grid_.rows; ++z) {
            const std::size_t cell = Place(true, x, z);
            const std::size_t place = Place(false, x, z);
            if (cell < cells && place < tops.size()) {
                tops_[0][place] = tops[cell];
                zMajorWords_[place] = grid_.cells[cell];
            }
        }
    }
    FindSpanTops();
    for (std::size_t octant = 0; octant < octants_.size(); ++octant) {
        const bool xMajor = (octant & 1) != 0;
        const bool majorBack = (octant & (xMajor ? 4 : 2)) != 0;
        const bool minorBack = (octant & (xMajor ? 2 : 4)) != 0;
        const auto majorStep = static_cast<std::uint64_t>(static_cast<std::int64_t>(grid_.cols)) << kFixedShift;
        octants_[octant] = {spanTops_.data() + octant * tops_[1].size(), tops_[xMajor ? 1 : 0].data(),
                            xMajor ? grid_.cells.data() : zMajorWords_.data(), majorBack ? 0 - majorStep : majorStep,
                            minorBack ? ~std::uint64_t{0} : 0};
    }
}

void GridSightFan::FindSpanTops() {
    const std::size_t size = tops_[1].size();
    spanTops_.assign(size * kOctants, SpanTops{kHighestTop, kHighestTop});
    const std::int32_t cols = grid_.cols;
    const std::int32_t rows = grid_.rows;
    if (cols <= 0 || rows <= 0 || static_cast<std::size_t>(grid_.cell_count) > size) {
        return;
    }
    const std::uint16_t* tops = tops_[1].data();
    for (std::int32_t octant = 0; octant < kOctants; ++octant) {
        const std::int32_t stepX = (octant & 4) != 0 ? -1 : 1;
        const std::int32_t stepZ = (octant & 2) != 0 ? -1 : 1;
        const bool xMajor = (octant & 1) != 0;
        SpanTops* octantTops = spanTops_.data() + static_cast<std::size_t>(octant) * size;
        for (std::int32_t x = 0; x < cols; ++x) {
            for (std::int32_t z = 0; z < rows; ++z) {
                const std::size_t place = Place(xMajor, x, z);
                if (place >= size) {
                    continue;
                }
                // Step `along` of a span lies at most `along` cells aside.
                SpanTops& spanTops = octantTops[place];
                std::uint16_t top = 0;
                for (std::int32_t along = 0; along < kSpan; ++along) {
                    for (std::int32_t aside = 0; aside <= along; ++aside) {
                        const std::int32_t nearX = x + (xMajor ? along : aside) * stepX;
                        const std::int32_t nearZ = z + (xMajor ? aside : along) * stepZ;
                        if (grid_.inside(nearX, nearZ)) {
                            top = std::max(top, tops[static_cast<std::size_t>(grid_.index_of(nearX, nearZ))]);
                        }
                    }
                    if (along == kHalfSpan - 1) {
                        spanTops.half = top;
                    }
                }
                spanTops.whole = top;
            }
        }
    }
}

bool GridSightFan::WalksItself(const SightCell& end) const {
    return grid_.inside(end.x, end.z) && end.y <= kHighestTop;
}

void GridSightFan::Walk(std::size_t from, std::span<float> distances) const {
    const SightCell& a = cells_[from];
    Viewer viewer{a, {Place(false, a.x, a.z), Place(true, a.x, a.z)}, grid_.weather_sight_cost};
    const bool fromInside = grid_.built() && WalksItself(a);
    if (fromInside) {
        // The first cell is the viewer's own: only its ground counts.
        viewer.stopsAtOnce =
            a.y - cell_word::Height(grid_.cells[viewer.places[1]]) <= 0 || viewer.weather >= SightWalk::kOpaque;
        viewer.opaqueStep =
            viewer.weather > 0 ? (SightWalk::kOpaque - 1) / viewer.weather : std::numeric_limits<std::int64_t>::max();
    }
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        const SightCell& b = cells_[k];
        if (fromInside && walksItself_[k] != 0 &&
            (linesFit_ || std::max(std::abs(b.x - a.x), std::abs(b.z - a.z)) < std::ssize(reciprocals_))) {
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
    const std::int64_t farX = std::abs(dx);
    const std::int64_t farZ = std::abs(dz);
    const bool xMajor = farZ < farX;
    const std::int64_t n = std::max(farX, farZ);
    if (n == 0) {
        return kClear;
    }
    if (viewer.stopsAtOnce) {
        return 0.0f;
    }
    const Octant& octant = octants_[static_cast<std::size_t>((dx < 0 ? 4 : 0) + (dz < 0 ? 2 : 0) + (xMajor ? 1 : 0))];
    const std::int64_t weather = viewer.weather;
    const Reciprocal& reciprocal = reciprocals_[static_cast<std::size_t>(n)];
    const std::int64_t slope = Slope(static_cast<std::int64_t>(b.y) - a.y, n, reciprocal.rise);
    // The line's height plus a half, so that a shift rounds it to whole eighths half up.
    std::int64_t h = static_cast<std::int64_t>(a.y) * kFixedOne + kFixedHalf;
    std::int64_t opacity = weather;
    const std::uint64_t along = static_cast<std::uint64_t>(std::min(farX, farZ)) * reciprocal.minor;
    const std::uint64_t across = static_cast<std::uint64_t>(n / 2) * reciprocal.minor;
    // In the line's own table a minor step is one entry: the high word of `place` is the cell of the line's step,
    // its low word the fraction of a cell the line has gone aside, counted down where it goes back.
    std::uint64_t place = (viewer.places[xMajor ? 1 : 0] << kFixedShift) + (across ^ octant.minorBack) -
                          (octant.minorBack << kFixedShift);
    const std::uint64_t step = octant.majorStep + ((along ^ octant.minorBack) - octant.minorBack);
    const auto cell = [&] { return static_cast<std::size_t>(place >> kFixedShift); };
    const auto advance = [&](std::int64_t steps) {
        h += steps * slope;
        place += static_cast<std::uint64_t>(steps) * step;
    };
    const auto stop = [&](std::int64_t i) {
        return Distance(i, static_cast<std::int64_t>((across + static_cast<std::uint64_t>(i) * along) >> kFixedShift));
    };
    const std::uint16_t* tops = octant.tops;
    const std::uint32_t* words = octant.words;
    const SpanTops* spanTops = octant.spanTops;
    // The lowest the line runs over a span and over half of one, below its height at the first step.
    const std::int64_t spanDip = std::min<std::int64_t>(0, (kSpan - 1) * slope);
    const std::int64_t halfSpanDip = std::min<std::int64_t>(0, (kHalfSpan - 1) * slope);
    advance(1);
    // Over cells whose top the line clears, a step only adds the weather: run over them up to the step where the
    // weather alone makes the line opaque.
    std::int64_t end = std::min(n, viewer.opaqueStep);
    for (std::int64_t i = 1; i < n;) {
        const std::int64_t start = i;
        while (i < end) {
            if (i + kSpan <= end && ((h + spanDip) >> 16) > spanTops[cell()].whole) {
                advance(kSpan);
                i += kSpan;
                continue;
            }
            // Most lines that a span's cells may reach pass over its first half.
            if (i + kHalfSpan <= end && ((h + halfSpanDip) >> 16) > spanTops[cell()].half) {
                advance(kHalfSpan);
                i += kHalfSpan;
                continue;
            }
            // Something the half span may cross reaches the line's height: its cells one by one.
            const std::int64_t spanEnd = std::min(end, i + kHalfSpan);
            while (i < spanEnd && (h >> 16) > tops[cell()]) {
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
        const std::uint32_t word = words[cell()];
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
