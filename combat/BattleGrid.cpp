/*
 * Keeps the battlefield as one packed word per cell and edits those words as the battle goes on.
 * init_size sets the dimensions, then build_cells fills the words from the terrain map and the
 * heights; until both have succeeded, built() is false and the editing methods leave without
 * touching a cell. Smoke, fire and crater edits turn a world point into a clamped cell index and
 * rewrite bits in the words there. Smoke and element changes also refresh the sight squares, and
 * an element change is passed on to the terrain map and the occupancy grid when they are attached.
 */
#include "combat/BattleGrid.h"

#include "combat/CellWord.h"
#include "combat/GridDirections.h"
#include "combat/GridRules.h"
#include "combat/OccupancyGrid.h"
#include "util/CheckedTruncation.h"
#include "util/StateHash.h"
#include "world/terrain/HeightField.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <algorithm>
#include <cmath>

namespace combat {

namespace {

// The near-obstacle mark's half-size around each obstacle type.
std::int32_t ObstacleReach(std::int32_t type) {
    // A reach of 3 marks a block of 7 x 7 cells and a reach of 1 a block of 3 x 3. Types with
    // reach 0 are skipped by build_cells, so they do not mark even their own cell.
    if (type == element_type::kLargeObstacle || type == element_type::kLargeBuilding) {
        return 3;
    }
    return std::ranges::find(element_type::kSmallObstacles, type) != std::end(element_type::kSmallObstacles) ? 1 : 0;
}

// Values between limit - 1 and limit pass unchanged: with limit 256, 255.7 stays and later
// truncates to cell 255, while 256 or more becomes 255.
float ClampAxis(float value, float limit) {
    if (value < 0.0f) {
        return 0.0f;
    }
    return value >= limit ? limit - 1.0f : value;
}

} // namespace

bool battle_grid::load_elements(const char* fileName) {
    return RV_GameSystem::LoadElementDatabase(fileName);
}

std::int32_t battle_grid::init_size(std::int32_t mapColumns, std::int32_t mapRows, std::string& message) {
    // The old cells go before the new size is judged, so a refused map leaves an empty grid with
    // cell_count 0, which build_cells then refuses too.
    free();
    if (mapColumns != mapRows || mapColumns <= 0) {
        message = "The battle map is " + std::to_string(mapColumns) + " x " + std::to_string(mapRows) +
                  " cells; a battle needs a square map.";
        return 0;
    }
    cols = mapColumns;
    rows = mapRows;
    layers = kLayers;
    x_limit = static_cast<float>(cols);
    z_limit = static_cast<float>(rows);
    y_limit = static_cast<float>(kLayers);
    width = static_cast<float>(cols) * grid_transform::kCellSize;
    depth = static_cast<float>(rows) * grid_transform::kCellSize;
    cell_count = cols * rows;
    return cell_count;
}

bool battle_grid::build_cells(const TerrainLogicGrid& map, const HeightField* heights, std::string& message) {
    cells.clear();
    row_table.clear();
    // This size check is also what lets the loop below use GetCell's result without a null test.
    if (cell_count <= 0 || map.Columns() != cols || map.Rows() != rows) {
        message = "The battle map does not match the battle grid.";
        return false;
    }
    // The pointer is kept for blast_cell_at, so the height field must outlive the grid or its next
    // free().
    heights_ = heights != nullptr && !heights->Empty() ? heights : nullptr;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(cell_count) + 2, 0);
    row_table.assign(static_cast<std::size_t>(cols) + 2, 0);
    const engine::Vector3& origin = transform.origin;
    for (std::int32_t x = 0; x < cols; ++x) {
        row_table[static_cast<std::size_t>(x)] = x * cols;
        for (std::int32_t z = 0; z < rows; ++z) {
            // The fallback first: the field leaves the sample alone outside itself.
            float ground = kFlatGround + origin.y;
            if (heights_ != nullptr) {
                heights_->GetHeight((static_cast<float>(x) + 1.25f) * grid_transform::kCellSize + origin.x,
                                    (static_cast<float>(z) + 1.25f) * grid_transform::kCellSize + origin.z, ground);
            }
            // Written as a negated range so that a NaN height, for which both comparisons are
            // false, is refused as well.
            if (!(ground >= 0.0f && ground <= cell_word::kMaxHeight)) {
                message = "The battle map's ground at cell (" + std::to_string(x) + ", " + std::to_string(z) +
                          ") lies outside the heights a battle can hold (0 to 8191.875).";
                row_table.clear();
                return false;
            }
            // Heights are stored in eighths of a unit, truncated: 5.3 becomes 42, read back as
            // 5.25. The upper limit of 8191.875 gives 65535, the largest 16-bit value.
            const auto eighths = static_cast<std::uint32_t>(ground * 8.0f);
            words[static_cast<std::size_t>(index_of(x, z))] =
                (eighths << cell_word::kHeightShift) | map.GetCell(x, z)->bytes[0];
        }
    }
    // The words move into place only after every height has passed, so a failure midway leaves
    // cells empty and built() false.
    cells = std::move(words);
    // A second pass is needed because an obstacle marks cells on all sides of it, including ones
    // the first pass would not have written yet.
    for (std::int32_t x = 0; x < cols; ++x) {
        for (std::int32_t z = 0; z < rows; ++z) {
            const std::int32_t reach = ObstacleReach(cell_word::Element(word(index_of(x, z))));
            if (reach == 0) {
                continue;
            }
            for (std::int32_t i = std::max(0, x - reach); i <= std::min(cols - 1, x + reach); ++i) {
                for (std::int32_t j = std::max(0, z - reach); j <= std::min(rows - 1, z + reach); ++j) {
                    word(index_of(i, j)) |= cell_word::kNearObstacle;
                }
            }
        }
    }
    // Built last, from words that already carry their heights and marks.
    sight_.build(*this);
    return true;
}

void battle_grid::free() {
    cells.clear();
    cells.shrink_to_fit();
    row_table.clear();
    row_table.shrink_to_fit();
    heights_ = nullptr;
    sight_.clear();
    cols = rows = cell_count = 0;
}

engine::Vector3& battle_grid::clamp_to_grid(engine::Vector3& point) const {
    point.x = ClampAxis(point.x, x_limit);
    point.y = ClampAxis(point.y, y_limit);
    point.z = ClampAxis(point.z, z_limit);
    return point;
}

// Works on a copy, since both the conversion and the clamp write to their argument. After the
// clamp nothing is negative, so truncation rounds down, and a point off the map gives the nearest
// edge cell. The grid must have been sized first.
std::int32_t battle_grid::clamped_cell(const engine::Vector3& point) const {
    engine::Vector3 cell = point;
    clamp_to_grid(transform.world_to_grid(cell));
    return index_of(QN_Util::SaturatedTruncation(cell.x), QN_Util::SaturatedTruncation(cell.z));
}

std::int32_t battle_grid::neighbour_cell(std::int32_t index, std::int32_t direction) const {
    return NeighbourIndex(index, direction, cols);
}

// The result is always true. For a centre far enough outside, the lower bound ends up above the
// upper one, and an inclusive loop over them runs zero times.
bool battle_grid::area_bounds(std::int32_t x, std::int32_t z, std::int32_t r, std::int32_t& x0, std::int32_t& x1,
                              std::int32_t& z0, std::int32_t& z1) const {
    x0 = std::max(0, x - r);
    x1 = std::min(cols - 1, x + r);
    z0 = std::max(0, z - r);
    z1 = std::min(rows - 1, z + r);
    return true;
}

// The far side is excluded: x 10 with r 3 covers columns 7 to 12. With r 0 the area is empty,
// which callers that must reach the centre cell have to handle themselves.
CellArea battle_grid::half_open_area(std::int32_t x, std::int32_t z, std::int32_t r) const {
    // Any half-size past the grid reaches as far as the grid's own size does, and keeps the sums below in range.
    r = std::min(r, std::max(cols, rows));
    return {std::max(0, x - r), std::min(cols - 1, x + r), std::max(0, z - r), std::min(rows - 1, z + r)};
}

// An index off the grid or a grid without cells is ignored, and the answer is true all the same.
// Only the low byte of type is kept.
bool battle_grid::set_cell_element(std::int32_t index, std::int32_t type) {
    if (index < 0 || index >= cell_count || !built()) {
        return true;
    }
    const auto byte = static_cast<std::uint8_t>(type);
    // Dividing by rows undoes x * cols + z only because init_size insists on a square grid.
    const std::int32_t x = index / rows;
    const std::int32_t z = index % rows;
    if (terrain != nullptr) {
        if (TerrainCell* cell = terrain->GetCell(x, z); cell != nullptr) {
            cell->bytes[0] = byte;
        }
    }
    // Only the terrain byte is replaced; the height and the marks in the other bits stay. The word
    // has to change before the sight refresh, which is handed this grid.
    word(index) = (word(index) & ~cell_word::kTerrainByte) | byte;
    sight_.refresh(*this, {x, x + 1, z, z + 1});
    if (occupancy != nullptr) {
        occupancy->SetTerrain(index, byte);
    }
    return true;
}

std::span<const std::int32_t> battle_grid::footprint_cells(const engine::Vector3& point, std::int32_t size,
                                                           std::int32_t mode, std::int32_t octant) {
    footprintCount_ = 0;
    const std::int32_t a = std::clamp(size, 0, kMaxFootprint);
    if (!built() || a == 0) {
        return {};
    }
    engine::Vector3 cell = point;
    transform.world_to_grid(cell);
    // A point far off the map is shifted inward like any other beyond its edge, short of where the shifts overflow.
    const std::int32_t x = std::clamp(QN_Util::SaturatedTruncation(cell.x), -cols, 2 * cols);
    const std::int32_t z = std::clamp(QN_Util::SaturatedTruncation(cell.z), -rows, 2 * rows);
    // Brings any octant into 0 to 7, negative ones included: -1 % 8 is -1, plus 8 is 7.
    const std::int32_t heading = ((octant % 8) + 8) % 8;
    if (mode == 1 && heading % 2 == 1) {
        diagonal_footprint(x, z, a, heading);
        return {footprint_.data(), static_cast<std::size_t>(footprintCount_)};
    }
    std::int32_t along = a;  // L, cells along z
    std::int32_t across = a; // W, cells along x
    // The square is stretched to twice its length and half its width. Size 4 at heading 0 gives 8
    // cells along z and 2 along x, again 16 cells; the halving rounds down for odd sizes.
    if (mode == 1) {
        const bool alongZ = heading == 0 || heading == 4;
        along = alongZ ? 2 * a : a / 2;
        across = alongZ ? a / 2 : 2 * a;
    }
    // A footprint wider than the map cannot be shifted inside it.
    if (across > cols || along > rows || across * along > kMaxFootprint * kMaxFootprint) {
        return {};
    }
    // The clamp keeps the whole footprint inside. With 100 columns and 5 cells across, cx lies in
    // 2 to 97 and the last column reached is 97 + 2 = 99. The size check above is needed here, as
    // std::clamp requires its low bound not to exceed its high one.
    const std::int32_t cx = std::clamp(x, across / 2, cols - across / 2 - across % 2);
    const std::int32_t cz = std::clamp(z, along / 2, rows - along / 2 - along % 2);
    for (std::int32_t i = cx - across / 2; i < cx - across / 2 + across; ++i) {
        for (std::int32_t j = cz - along / 2; j < cz - along / 2 + along; ++j) {
            footprint_[static_cast<std::size_t>(footprintCount_++)] = index_of(i, j);
        }
    }
    return {footprint_.data(), static_cast<std::size_t>(footprintCount_)};
}

// Fills a slanted block of size * size cells: each of size parallel diagonals is shifted one
// column from the last. Size 3 spans 5 columns and 3 lines in z. If it cannot fit, the count stays
// 0 and the caller returns an empty span.
void battle_grid::diagonal_footprint(std::int32_t x, std::int32_t z, std::int32_t size, std::int32_t octant) {
    const std::int32_t spanX = 2 * size - 1;
    if (spanX > cols || size > rows) {
        return;
    }
    const std::int32_t x0 = std::clamp(x - (size - 1), 0, cols - spanX);
    const std::int32_t z0 = std::clamp(z - (size - 1) / 2, 0, rows - size);
    // Octants 1 and 5 lie on the same diagonal, with z growing along x; the other two odd octants
    // take the mirrored one.
    const bool rising = octant == 1 || octant == 5;
    for (std::int32_t r = 0; r < size; ++r) {
        for (std::int32_t i = 0; i < size; ++i) {
            const std::int32_t j = rising ? z0 + i : z0 + size - 1 - i;
            footprint_[static_cast<std::size_t>(footprintCount_++)] = index_of(x0 + r + i, j);
        }
    }
}

void battle_grid::mark_area(const engine::Vector3& centre, std::int32_t radius) {
    if (!built()) {
        return;
    }
    const std::int32_t index = clamped_cell(centre);
    const std::int32_t x = index / cols;
    const std::int32_t z = index % cols;
    // At least 1, because a half-size of 0 would give an empty area.
    const std::int32_t r =
        std::max(1, static_cast<std::int32_t>(grid_transform::kCellsPerUnit * static_cast<float>(radius)));
    const auto thicken = [this](std::int32_t cellIndex) {
        std::uint32_t& w = word(cellIndex);
        // Stopping at the maximum keeps the addition from carrying into the bits above the smoke
        // count.
        if (cell_word::Smoke(w) < cell_word::kSmokeMax) {
            w += cell_word::kSmokeStep;
        }
    };
    const auto thickenArea = [&](std::int32_t half) {
        const CellArea area = half_open_area(x, z, half);
        for (std::int32_t i = area.x0; i < area.x1; ++i) {
            for (std::int32_t j = area.z0; j < area.z1; ++j) {
                thicken(index_of(i, j));
            }
        }
    };
    thickenArea(r);
    // The core gets a second step, making the cloud denser in the middle: with r 8 the inner
    // half-size is 2. For r 1 or 2 the division gives 0 and an empty area, so the centre cell is
    // thickened directly.
    if (r / 3 == 0) {
        thicken(index);
    } else {
        thickenArea(r / 3);
    }
    const CellArea area = half_open_area(x, z, r);
    // The area is widened to take in the centre cell, which the half-open area leaves out at the
    // far edge although it may have been thickened directly.
    sight_.refresh(*this,
                   {std::min(area.x0, x), std::max(area.x1, x + 1), std::min(area.z0, z), std::max(area.z1, z + 1)});
}

// The radius is in cells here, whereas mark_area takes units. The count drops to zero at once,
// whatever number of clouds had added to it.
void battle_grid::unmark_area(const engine::Vector3& centre, std::int32_t radius) {
    if (!built()) {
        return;
    }
    const std::int32_t index = clamped_cell(centre);
    const CellArea area = half_open_area(index / cols, index % cols, radius);
    for (std::int32_t i = area.x0; i < area.x1; ++i) {
        for (std::int32_t j = area.z0; j < area.z1; ++j) {
            word(index_of(i, j)) &= ~cell_word::kSmokeMask;
        }
    }
    sight_.refresh(*this, area);
}

void battle_grid::set_area_flag(const engine::Vector3& centre, float radius, bool on) {
    if (!built()) {
        return;
    }
    const std::int32_t index = clamped_cell(centre);
    // Multiplying by 10 / 25 turns units into cells of 2.5: 12.9 is cut to 12, then 120 / 25 gives
    // 4. The 64-bit product keeps a saturated radius from overflowing.
    const auto r = static_cast<std::int32_t>(std::int64_t{QN_Util::SaturatedTruncation(radius)} * 10 / 25);
    const CellArea area = half_open_area(index / cols, index % cols, r);
    for (std::int32_t i = area.x0; i < area.x1; ++i) {
        for (std::int32_t j = area.z0; j < area.z1; ++j) {
            std::uint32_t& w = word(index_of(i, j));
            w = on ? (w | cell_word::kBurning) : (w & ~cell_word::kBurning);
        }
    }
}

void battle_grid::blast_cell(const engine::Vector3& point) {
    if (!built()) {
        return;
    }
    // The shot starts before the cell becomes a crater. Without an installed mineShots only the
    // crater is made.
    if (mineShots != nullptr) {
        mineShots->StartMineShot(point);
    }
    set_cell_element(clamped_cell(point), element_type::kCrater);
}

void battle_grid::blast_cell_at(std::int32_t x, std::int32_t z) {
    engine::Vector3 point{static_cast<float>(x) * grid_transform::kCellSize + transform.origin.x, transform.origin.y,
                          static_cast<float>(z) * grid_transform::kCellSize + transform.origin.z};
    // The origin's height stands in when there is no height field or the point lies outside it,
    // since GetHeight then leaves point.y alone.
    if (heights_ != nullptr) {
        heights_->GetHeight(point.x, point.z, point.y);
    }
    blast_cell(point);
}

bool battle_grid::vehicle_block_passable(std::int32_t x, std::int32_t z, std::int32_t mobility) const {
    if (mobility < 0 || mobility >= kMobilityClasses || !built()) {
        return false;
    }
    for (const GridStep step : kGridSteps) {
        // This test must precede the word lookup, which does no bounds check. It also means that a
        // block touching the outside of the grid is refused.
        if (!inside(x + step.dx, z + step.dz)) {
            return false;
        }
        const std::int32_t type = cell_word::Element(word(index_of(x + step.dx, z + step.dz)));
        // Zero means no entry. element_value also gives 0 for a type outside the table, so unknown
        // elements block vehicles.
        if (element_value(type, element_slot::kVehicleValue + mobility) == 0) {
            return false;
        }
    }
    return true;
}

// The cell words carry smoke, fire and element changes, so two battles that differ in one of these
// hash different input. The order of the calls is part of the result.
void battle_grid::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(cols);
    hasher.AddInt32(rows);
    hasher.AddInt32(weather_sight_cost);
    hasher.AddUInt32s(cells);
}

} // namespace combat
