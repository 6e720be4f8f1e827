#include "combat/LineOfSight.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"
#include "combat/LineFixedPoint.h"
#include "combat/SightTops.h"
#include "util/CheckedTruncation.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace combat {

namespace {

// Filled in place rather than returned: a returned cell comes back through memory in pieces too small to forward,
// a stall at both ends of every walk.
// Points on and near the map take one test for all three casts; far or broken ones saturate.
void FillCell(const battle_grid& grid, const engine::Vector3& point, SightCell& cell) {
    engine::Vector3 onGrid = point;
    grid.transform.world_to_grid(onGrid);
    const float height = point.y * 8.0f;
    constexpr float kPastInt = 2147483648.0f;
    if (std::fabs(onGrid.x) < kPastInt && std::fabs(onGrid.z) < kPastInt && std::fabs(height) < kPastInt) {
        cell.x = static_cast<std::int32_t>(onGrid.x);
        cell.z = static_cast<std::int32_t>(onGrid.z);
        cell.y = static_cast<std::int32_t>(height);
        return;
    }
    cell.x = QN_Util::SaturatedTruncation(onGrid.x);
    cell.z = QN_Util::SaturatedTruncation(onGrid.z);
    cell.y = QN_Util::SaturatedTruncation(height);
}

SightCell CellOf(const battle_grid& grid, const engine::Vector3& point) {
    SightCell cell{};
    FillCell(grid, point, cell);
    return cell;
}

// The line's rise per step in 16.16, truncated toward zero; the narrower division wherever the numbers fit, as it
// is the walk's dearest single step.
std::int64_t SlopeOf(std::int32_t rise, std::int64_t n) {
    constexpr std::int32_t kNarrowRise = 32767;
    if (rise >= -kNarrowRise && rise <= kNarrowRise && n <= INT32_MAX) {
        return static_cast<std::int32_t>(rise * static_cast<std::int32_t>(kFixedOne)) / static_cast<std::int32_t>(n);
    }
    return static_cast<std::int64_t>(rise) * kFixedOne / n;
}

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

// Where a walk stands on the grid: the step, the line's height at it, the minor steps taken so far with their
// remainder, and the cell's index.
struct LineCursor {
    std::int64_t i = 0;
    std::int64_t h = 0;
    std::int64_t minorSteps = 0;
    std::int64_t error = 0;
    std::int64_t index = 0;
};

// The change of a run of steps: `count` times the minor step as whole cells and remainder.
struct RunMinor {
    std::int64_t cells = 0;
    std::int64_t rest = 0;
};

// From a run of steps to one twice as long; a remainder below n stays below 2n when doubled. The carry as a mask:
// every line's setup doubles five times, and a branch on the carry would guess wrong half the time.
RunMinor Doubled(const RunMinor& run, std::int64_t n) {
    const std::int64_t rest = 2 * run.rest;
    const std::int64_t carry = -static_cast<std::int64_t>(rest >= n);
    return {2 * run.cells - carry, rest - (n & carry)};
}

// Runs of steps the walk may pass in one go over squares of cells that no line at its height can touch.
class SquareSkips {
public:
    SquareSkips(const LineSteps& line, const sight_tops& tops, std::int64_t slope, std::int64_t weather,
                std::int32_t cols)
        : line_(line), tops_(tops), slope_(slope), weather_(weather),
          majorBackUnit_(line.majorStep > 0 ? 0 : (line.xMajor ? cols : 1)),
          minorBackUnit_(line.minorStep > 0 ? 0 : (line.xMajor ? 1 : cols)) {
        RunMinor run = line.minor == line.n ? RunMinor{1, 0} : RunMinor{0, line.minor};
        for (std::int32_t count = 1; count < sight_tops::kShort; count *= 2) {
            run = Doubled(run, line.n);
        }
        short_ = Run(sight_tops::kShort, run, slope);
        for (std::int32_t count = sight_tops::kShort; count < sight_tops::kLong; count *= 2) {
            run = Doubled(run, line.n);
        }
        long_ = Run(sight_tops::kLong, run, slope);
    }

    // Passes `count` steps from the cursor when each of their cells lies below the line at both ends of the run
    // (the line is straight, so below it throughout) and the weather does not make the line opaque within them.
    template <std::int32_t count>
    bool Pass(LineCursor& at, std::int64_t& opacity) const {
        static_assert(count == sight_tops::kShort || count == sight_tops::kLong);
        const RunSteps& run = count == sight_tops::kShort ? short_ : long_;
        if (!Clears<count>(at, count - 1, run.weather, opacity)) {
            return false;
        }
        opacity += run.weather;
        at.i += count;
        at.h += run.rise;
        at.error += run.minor.rest;
        const std::int64_t carry = at.error >= line_.n ? 1 : 0;
        at.error -= line_.n * carry;
        at.minorSteps += run.minor.cells + carry;
        at.index += run.majorAdvance + line_.minorStride * (run.minor.cells + carry);
        return true;
    }

    // The same for the last `rest` steps on the grid, fewer than `count`, within the square that would hold
    // `count`; after them the walk on the grid ends, so only the step moves on.
    template <std::int32_t count>
    bool PassLast(LineCursor& at, std::int64_t rest, std::int64_t& opacity) const {
        if (!Clears<count>(at, rest - 1, rest * weather_, opacity)) {
            return false;
        }
        opacity += rest * weather_;
        at.i += rest;
        return true;
    }

private:
    // What a run of steps changes.
    struct RunSteps {
        RunMinor minor;
        std::int64_t rise = 0, weather = 0, majorAdvance = 0;
    };

    RunSteps Run(std::int32_t count, const RunMinor& minor, std::int64_t slope) const {
        return {minor, count * slope, count * weather_, count * line_.majorStride};
    }

    // Whether the steps from the cursor to `lastStep` steps on clear their square and the weather leaves the line
    // short of opaque. The run spans at most `count` cells along each axis: the square anchored at the low corner
    // of both holds it, and one anchored below the grid holds no more cells than the one at its edge. Going up an
    // axis the low corner is the cursor's own, which the zero back unit gives without a branch.
    template <std::int32_t count>
    bool Clears(const LineCursor& at, std::int64_t lastStep, std::int64_t weather, std::int64_t opacity) const {
        const std::int64_t lowest = std::min(at.h, at.h + lastStep * slope_) >> 16;
        const std::int64_t major = line_.majorStart + line_.majorStep * at.i;
        const std::int64_t minor = line_.minorStart + line_.minorStep * at.minorSteps;
        const std::int64_t anchor = at.index - std::min<std::int64_t>(major, count - 1) * majorBackUnit_ -
                                    std::min<std::int64_t>(minor, count - 1) * minorBackUnit_;
        const std::int32_t top = count == sight_tops::kShort ? tops_.short_top(anchor) : tops_.long_top(anchor);
        return lowest > top && (weather_ <= 0 || opacity + weather < SightWalk::kOpaque);
    }

    const LineSteps& line_;
    const sight_tops& tops_;
    // The cell index's change per cell back along the major and minor axes toward a square's low corner: none
    // where the line goes up the axis.
    std::int64_t slope_, weather_, majorBackUnit_, minorBackUnit_;
    RunSteps short_, long_;
};

// Where a walk ends: the step the line is blocked at, or none.
constexpr std::int64_t kNoStop = -1;

// The walk runs once per soldier pair and spotting pass, so its loop over the cells on the grid does only what
// changes from cell to cell: the cell index and the minor step advance without multiplying or branching, and the
// element record is found without the table's range checks (a cell's element is at most 127, inside every table).
// Over open ground it passes whole squares of cells at a time (see sight_tops), landing on the same step, height and
// opacity as cell by cell. Cells beyond the map (only an end point lies there) are open air and count only the
// weather. The walk's steps leave the opacity and the blocking step; the caller makes the answer, as one place to
// build it keeps it in registers.
std::int64_t WalkSteps(const battle_grid& grid, const SightCell& a, const SightCell& b, const LineSteps& line,
                       bool countSmoke, std::int64_t& opacity) {
    const std::int64_t n = line.n;
    static_assert(cell_word::kElementMask < RV_GameSystem::kElementCapacity);
    const RV_GameSystem::ElementRecord* records =
        grid.elements != nullptr ? grid.elements->records.data() : kNoElements.data();
    const std::int64_t weather = grid.weather_sight_cost;
    const std::uint32_t* cells = grid.cells.data();
    for (std::int64_t i = 0; i < line.first; ++i) {
        opacity += weather;
        if (opacity >= SightWalk::kOpaque) {
            return i;
        }
    }
    const std::int64_t slope = SlopeOf(b.y - a.y, n);
    LineCursor at;
    at.i = line.first;
    // The line's height plus a half, so that a shift rounds it to whole eighths half up.
    at.h = static_cast<std::int64_t>(a.y) * kFixedOne + kHalf + line.first * slope;
    at.error = n / 2;
    at.index = static_cast<std::int64_t>(a.x) * grid.cols + a.z;
    if (line.first > 0) {
        at.minorSteps = line.MinorSteps(line.first);
        at.error = (n / 2 + line.first * line.minor) % n;
        at.index = static_cast<std::int64_t>(line.X(line.first)) * grid.cols + line.Z(line.first);
    }
    const auto step = [&] {
        ++at.i;
        at.h += slope;
        // The minor step as a mask, so that the loop does not branch on the line's slope.
        at.error += line.minor;
        const std::int64_t carry = -static_cast<std::int64_t>(at.error >= n);
        at.error -= n & carry;
        at.minorSteps -= carry;
        at.index += (line.minorStride & carry) + line.majorStride;
    };
    // The first cell is the viewer's own: only its ground counts.
    if (at.i == 0 && at.i < line.last) {
        if ((at.h >> 16) - cell_word::Height(cells[at.index]) <= 0) {
            return 0;
        }
        opacity += weather;
        if (opacity >= SightWalk::kOpaque) {
            return 0;
        }
        step();
    }
    const bool skipping = grid.sight().fits(grid.elements, grid.cell_count);
    const SquareSkips skips(line, grid.sight(), slope, weather, grid.cols);
    // One loop per smoke rule, so that the rule costs nothing per cell. False where the line is blocked, at the
    // cursor's step.
    const auto walkGrid = [&](auto smokeCounts) -> bool {
        while (at.i < line.last) {
            const std::int64_t rest = line.last - at.i;
            if (skipping && ((rest >= sight_tops::kLong ? skips.Pass<sight_tops::kLong>(at, opacity)
                                                        : skips.PassLast<sight_tops::kLong>(at, rest, opacity)) ||
                             (rest >= sight_tops::kShort ? skips.Pass<sight_tops::kShort>(at, opacity)
                                                         : skips.PassLast<sight_tops::kShort>(at, rest, opacity)))) {
                continue;
            }
            const std::int64_t runEnd =
                skipping ? std::min<std::int64_t>(at.i + sight_tops::kShort, line.last) : line.last;
            while (at.i < runEnd) {
                const std::uint32_t word = cells[at.index];
                const std::int64_t clearance = (at.h >> 16) - cell_word::Height(word);
                if (clearance <= 0) {
                    return false;
                }
                if constexpr (decltype(smokeCounts)::value) {
                    opacity += static_cast<std::int64_t>(cell_word::Smoke(word)) * kSmokeOpacity;
                }
                const RV_GameSystem::ElementRecord& element = records[cell_word::Element(word)];
                if (element[element_slot::kHeight] >= clearance) {
                    if ((element[element_slot::kFlags] & element_flag::kSolid) != 0) {
                        return false;
                    }
                    const auto band = static_cast<std::int32_t>(std::min<std::int64_t>(clearance, 17));
                    // Negative costs in a broken table must not double without bound.
                    opacity = std::max<std::int64_t>(2 * opacity + element[static_cast<std::size_t>(SightSlot(band))],
                                                     INT32_MIN);
                }
                opacity += weather;
                if (opacity >= SightWalk::kOpaque) {
                    return false;
                }
                step();
            }
        }
        return true;
    };
    if (!(countSmoke ? walkGrid(std::true_type{}) : walkGrid(std::false_type{}))) {
        return at.i;
    }
    for (std::int64_t i = line.last; i < n; ++i) {
        opacity += weather;
        if (opacity >= SightWalk::kOpaque) {
            return i;
        }
    }
    return kNoStop;
}

// The walk between two points: its stop, and its opacity there or at the end.
std::int64_t WalkLine(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to, bool countSmoke,
                      std::int64_t& opacity) {
    SightCell a{};
    SightCell b{};
    FillCell(grid, from, a);
    FillCell(grid, to, b);
    const LineSteps line(a, b, grid);
    if (line.n == 0 || !grid.built()) {
        return kNoStop;
    }
    return WalkSteps(grid, a, b, line, countSmoke, opacity);
}

} // namespace

SightCell SightCellOf(const battle_grid& grid, const engine::Vector3& point) {
    return CellOf(grid, point);
}

SightWalk WalkSightLine(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to,
                        bool countSmoke) {
    std::int64_t opacity = 0;
    const std::int64_t stop = WalkLine(grid, from, to, countSmoke, opacity);
    if (stop == kNoStop) {
        return {true, static_cast<std::int32_t>(opacity), 0.0f};
    }
    const SightCell a = CellOf(grid, from);
    const LineSteps line(a, CellOf(grid, to), grid);
    return Blocked(a, line.X(stop), line.Z(stop), opacity);
}

// Without the answer's record: the spotting pass asks this of every pair.
bool has_line_of_sight(const battle_grid& grid, const engine::Vector3& from, const engine::Vector3& to,
                       std::int32_t& lastOpacity) {
    std::int64_t opacity = 0;
    if (WalkLine(grid, from, to, true, opacity) != kNoStop) {
        return false;
    }
    lastOpacity = static_cast<std::int32_t>(opacity);
    return true;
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
