/*
 * Answers questions about battle grid cells by reading the packed cell word and looking its
 * element type up in the element table. The tests by cell index go through type_of, which turns an
 * index outside the grid into kNoType, so none of them touches a bad word. cell_kind works from
 * coordinates instead and adds the unit marks to the answer, while heading_to_octant stands apart
 * and needs no grid.
 */
#include "combat/CellTests.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"
#include "util/CheckedTruncation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace combat {
namespace {

// An element type is seven bits of the word, 0 to 127, so the negative codes here cannot collide
// with one. kNoType and kFree share a value but stay apart: cell_kind does not return kNoType.
constexpr std::int32_t kNoType = -1;
constexpr std::int32_t kFree = -1;
constexpr std::int32_t kMarked = -2;
// Elements at least this tall (in eighths) keep vehicles off even where they may enter.
constexpr std::int32_t kVehicleHeightLimit = 13;

// The octant bounds, inclusive, in radians.
constexpr std::array<float, 7> kOctantBounds{0.39269903f, 1.1780972f, 1.9634954f, 2.7488937f,
                                             3.5342917f,  4.31969f,   5.105088f};
constexpr float kLastOctantBound = 5.8904862f;

std::int32_t type_of(const battle_grid& grid, std::int32_t cell) {
    return cell >= 0 && cell < grid.cell_count ? cell_word::Element(grid.word(cell)) : kNoType;
}

bool type_in(const battle_grid& grid, std::int32_t cell, std::initializer_list<std::int32_t> types) {
    const std::int32_t type = type_of(grid, cell);
    return type != kNoType && std::ranges::find(types, type) != types.end();
}

} // namespace

// Expects a heading already brought into 0 to two pi; a negative one falls into sector 0 whatever
// its direction. A heading of 1.57 passes the bounds 0.39 and 1.18 and stops at 1.96, giving 2,
// while 5.5 passes all seven and gives 7.
std::int32_t heading_to_octant(float heading) {
    if (heading <= kOctantBounds[0] || heading >= kLastOctantBound) {
        return 0;
    }
    for (std::size_t sector = 1; sector < kOctantBounds.size(); ++sector) {
        if (heading <= kOctantBounds[sector]) {
            return static_cast<std::int32_t>(sector);
        }
    }
    return 7;
}

bool cell_is_type_11(const battle_grid& grid, std::int32_t cell) {
    return type_of(grid, cell) == element_type::kLargeObstacle;
}

bool cell_passable_for_vehicles(const battle_grid& grid, std::int32_t cell) {
    const std::int32_t type = type_of(grid, cell);
    return type != kNoType && (grid.element_value(type, element_slot::kFlags) & element_flag::kVehicleEntry) != 0 &&
           grid.element_value(type, element_slot::kHeight) < kVehicleHeightLimit;
}

bool cell_in_low_cover_types(const battle_grid& grid, std::int32_t cell) {
    return type_in(grid, cell, {26, 30, 32, 36, 39, 42});
}

bool cell_in_high_cover_types(const battle_grid& grid, std::int32_t cell) {
    return type_in(grid, cell, {60, 63, 66});
}

// A cell outside the grid counts as not crouching ground, so stepping off the map from type 17
// gives 2.
std::int32_t crouch_ground_change(const battle_grid& grid, std::int32_t from, std::int32_t to) {
    const bool leaving = type_of(grid, from) == element_type::kCrouchGround;
    const bool entering = type_of(grid, to) == element_type::kCrouchGround;
    if (leaving == entering) {
        return 0;
    }
    return leaving ? 2 : 1;
}

bool cell_is_mined(const battle_grid& grid, std::int32_t cell) {
    const std::int32_t type = type_of(grid, cell);
    return type != kNoType && (grid.element_value(type, element_slot::kFlags) & element_flag::kMined) != 0;
}

bool cell_is_crater(const battle_grid& grid, std::int32_t cell) {
    return type_in(grid, cell, {element_type::kCrater, element_type::kRoughGround});
}

std::int32_t cell_kind(const battle_grid& grid, std::int32_t x, std::int32_t z, std::int32_t posture) {
    if (!grid.built() || !grid.inside(x, z)) {
        return kMarked;
    }
    const std::uint32_t word = grid.word(grid.index_of(x, z));
    const std::int32_t type = cell_word::Element(word);
    // The posture is range-checked before it is added to kFootPass, since it picks the slot to
    // read. A posture out of range is answered like a barred cell, with the element type.
    if (posture < 0 || posture >= kPostures || grid.element_value(type, element_slot::kFootPass + posture) == 0) {
        return type;
    }
    // No unit is passed in, so a soldier's own mark on the cell counts the same as another's.
    return (word & (cell_word::kVehicleBody | cell_word::kOccupied)) != 0 ? kMarked : kFree;
}

std::int32_t cell_kind_at_point(const battle_grid& grid, const engine::Vector3& point, std::int32_t posture) {
    engine::Vector3 cell = point;
    grid.transform.world_to_grid(cell);
    // Floored before the conversion, because truncation alone would pull -0.5 into cell 0 instead
    // of leaving it outside at -1.
    return cell_kind(grid, QN_Util::SaturatedTruncation(std::floor(cell.x)),
                     QN_Util::SaturatedTruncation(std::floor(cell.z)), posture);
}

} // namespace combat
