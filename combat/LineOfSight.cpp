#include "combat/LineOfSight.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"
#include "util/CheckedTruncation.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace combat {

SightCell SightCellOf(const battle_grid& grid, const engine::Vector3& point) {
    engine::Vector3 cell = point;
    grid.transform.world_to_grid(cell);
    return {QN_Util::SaturatedTruncation(cell.x), QN_Util::SaturatedTruncation(cell.z),
            QN_Util::SaturatedTruncation(point.y * 8.0f)};
}

namespace {

constexpr std::int64_t kOne = 65536;
constexpr std::int64_t kHalf = 0x8000;
constexpr std::int32_t kSmokeOpacity = 128;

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

SightWalk Blocked(const SightCell& start, std::int32_t x, std::int32_t z, std::int64_t opacity) {
    const auto dx = static_cast<float>(x - start.x);
    const auto dz = static_cast<float>(z - start.z);
    return {false, static_cast<std::int32_t>(std::min<std::int64_t>(opacity, SightWalk::kOpaque)),
            std::sqrt(dx * dx + dz * dz)};
}

// Stands in for a missing table: every element a cell can name, all zero.
const std::array<RV_GameSystem::ElementRecord, cell_word::kElementMask + 1> kNoElements{};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

// The cells of a line stepped Bresenham's way from `a` toward `b`: step i moves one cell along the major axis and
// lies floor((n / 2 + i * minor) / n) cells along the minor one, so any step's cell, and the run of steps that lies
// on the grid, follow without walking.
struct LineSteps {
    LineSteps(const SightCell& a, const SightCell& b, const battle_grid& grid) {
        const std::int32_t dx = std::abs(b.x - a.x);
        const std::int32_t dz = std::abs(b.z - a.z);
        xMajor = dz < dx;
        n = xMajor ? dx : dz;
        minor = xMajor ? dz : dx;
        const std::int32_t stepX = b.x >= a.x ? 1 : -1;
        const std::int32_t stepZ = b.z >= a.z ? 1 : -1;
        majorStart = xMajor ? a.x : a.z;
        minorStart = xMajor ? a.z : a.x;
        majorStep = xMajor ? stepX : stepZ;
        minorStep = xMajor ? stepZ : stepX;
        majorStride = (xMajor ? grid.cols : 1) * majorStep;
        minorStride = (xMajor ? 1 : grid.cols) * minorStep;
        // Both ends on the grid put every cell between them on it, with no dividing to find the run.
        if (grid.inside(a.x, a.z) && grid.inside(b.x, b.z)) {
            last = n;
        } else {
            ClipTo(xMajor ? grid.cols : grid.rows, xMajor ? grid.rows : grid.cols);
        }
    }

    std::int64_t MinorSteps(std::int64_t i) const { return (n / 2 + i * minor) / n; }
    std::int32_t X(std::int64_t i) const { return static_cast<std::int32_t>(xMajor ? Major(i) : Minor(i)); }
    std::int32_t Z(std::int64_t i) const { return static_cast<std::int32_t>(xMajor ? Minor(i) : Major(i)); }

    bool xMajor = false;
    std::int64_t n = 0, minor = 0;
    std::int64_t majorStart = 0, minorStart = 0, majorStep = 0, minorStep = 0;
    // The cell index's change per major and per minor step.
    std::int64_t majorStride = 0, minorStride = 0;
    // Steps first up to but excluding last lie on the grid; the rest lie beyond it.
    std::int64_t first = 0, last = 0;

private:
    std::int64_t Major(std::int64_t i) const { return majorStart + majorStep * i; }
    std::int64_t Minor(std::int64_t i) const { return minorStart + minorStep * MinorSteps(i); }

    void ClipTo(std::int64_t majorLimit, std::int64_t minorLimit) {
        first = std::max<std::int64_t>(0, majorStep > 0 ? -majorStart : majorStart - majorLimit + 1);
        last = std::min<std::int64_t>(n, (majorStep > 0 ? majorLimit - 1 - majorStart : majorStart) + 1);
        // The minor step counts that stay on the grid.
        const std::int64_t low = minorStep > 0 ? -minorStart : minorStart - minorLimit + 1;
        const std::int64_t high = minorStep > 0 ? minorLimit - 1 - minorStart : minorStart;
        if (minor == 0) {
            if (low > 0 || high < 0) {
                last = first;
            }
        } else {
            first = std::max(first, CeilDiv(low * n - n / 2, minor));
            last = std::min(last, FloorDiv((high + 1) * n - n / 2 - 1, minor) + 1);
        }
        if (first >= last) {
            first = last = n;
        }
    }
};

} // namespace

// The walk runs once per soldier pair and spotting pass, so its loop over the cells on the grid does only what
// changes from cell to cell: the cell index and the minor step advance without multiplying or branching, and the
// element record is found without the table's range checks (a cell's element is at most 127, inside every table).
// Cells beyond the map (only an end point lies there) are open air and count only the weather.
SightWalk WalkSightLine(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to,
                        bool countSmoke) {
    const SightCell a = SightCellOf(grid, from);
    const SightCell b = SightCellOf(grid, to);
    const LineSteps line(a, b, grid);
    const std::int64_t n = line.n;
    if (n == 0 || !grid.built()) {
        return {};
    }
    static_assert(cell_word::kElementMask < RV_GameSystem::kElementCapacity);
    const RV_GameSystem::ElementRecord* records =
        grid.elements != nullptr ? grid.elements->records.data() : kNoElements.data();
    const std::int64_t weather = grid.weather_sight_cost;
    const std::uint32_t* cells = grid.cells.data();
    const auto blocked = [&](std::int64_t i, std::int64_t opacity) {
        return Blocked(a, line.X(i), line.Z(i), opacity);
    };

    std::int64_t opacity = 0;
    SightWalk result;
    for (std::int64_t i = 0; i < line.first; ++i) {
        opacity += weather;
        if (opacity >= SightWalk::kOpaque) {
            return blocked(i, opacity);
        }
    }
    const std::int64_t slope = static_cast<std::int64_t>(b.y - a.y) * kOne / n;
    // The line's height plus a half, so that a shift rounds it to whole eighths half up.
    std::int64_t h = static_cast<std::int64_t>(a.y) * kOne + kHalf + line.first * slope;
    std::int64_t error = n / 2;
    std::int64_t index = static_cast<std::int64_t>(a.x) * grid.cols + a.z;
    if (line.first > 0) {
        error = (n / 2 + line.first * line.minor) % n;
        index = static_cast<std::int64_t>(line.X(line.first)) * grid.cols + line.Z(line.first);
    }
    const auto step = [&] {
        h += slope;
        // The minor step as a mask, so that the loop does not branch on the line's slope.
        error += line.minor;
        const std::int64_t carry = -static_cast<std::int64_t>(error >= n);
        error -= n & carry;
        index += (line.minorStride & carry) + line.majorStride;
    };
    std::int64_t next = line.first;
    // The first cell is the viewer's own: only its ground counts.
    if (next == 0 && next < line.last) {
        if ((h >> 16) - cell_word::Height(cells[index]) <= 0) {
            return blocked(0, opacity);
        }
        opacity += weather;
        if (opacity >= SightWalk::kOpaque) {
            return blocked(0, opacity);
        }
        step();
        ++next;
    }
    // One loop per smoke rule, so that the rule costs nothing per cell.
    const auto walkGrid = [&](auto smokeCounts) -> bool {
        for (std::int64_t i = next; i < line.last; ++i) {
            const std::uint32_t word = cells[index];
            const std::int64_t clearance = (h >> 16) - cell_word::Height(word);
            if (clearance <= 0) {
                result = blocked(i, opacity);
                return false;
            }
            if constexpr (decltype(smokeCounts)::value) {
                opacity += static_cast<std::int64_t>(cell_word::Smoke(word)) * kSmokeOpacity;
            }
            const RV_GameSystem::ElementRecord& element = records[cell_word::Element(word)];
            if (element[element_slot::kHeight] >= clearance) {
                if ((element[element_slot::kFlags] & element_flag::kSolid) != 0) {
                    result = blocked(i, opacity);
                    return false;
                }
                const auto band = static_cast<std::int32_t>(std::min<std::int64_t>(clearance, 17));
                // Negative costs in a broken table must not double without bound.
                opacity =
                    std::max<std::int64_t>(2 * opacity + element[static_cast<std::size_t>(SightSlot(band))], INT32_MIN);
            }
            opacity += weather;
            if (opacity >= SightWalk::kOpaque) {
                result = blocked(i, opacity);
                return false;
            }
            step();
        }
        return true;
    };
    if (!(countSmoke ? walkGrid(std::true_type{}) : walkGrid(std::false_type{}))) {
        return result;
    }
    for (std::int64_t i = line.last; i < n; ++i) {
        opacity += weather;
        if (opacity >= SightWalk::kOpaque) {
            return blocked(i, opacity);
        }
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
