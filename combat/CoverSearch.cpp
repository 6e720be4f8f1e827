/*
 * Scores the cells of a footprint around a point for cover and moves the point to the best one the
 * unit may enter. A pass that yields nothing is repeated with the footprint one size larger, so a
 * cell from a small footprint is taken before a larger one is tried. Seeker holds the entry rules,
 * read from the grid word, the occupancy cell and the element table, while the cover map and the
 * element table supply the score. Each pass uses up one general draw, so the number of passes
 * shifts the draws that follow.
 */
#include "combat/CoverSearch.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "combat/CellTests.h"
#include "combat/CellWord.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/GridRules.h"
#include "world/cover/CoverMap.h"

#include <algorithm>
#include <array>

namespace combat {
namespace {

constexpr std::int32_t kSmallestSearch = 2;
// Past this size a search that found nothing settles for the first cell it looked at.
constexpr std::int32_t kLargestSearch = 20;
// A vehicle keeps this many rows off either end of the grid.
constexpr std::int32_t kVehicleEdgeRows = 2;
constexpr std::int32_t kScoreBase = 255;
// Indexed by the posture asked for: a higher index gives the cover distance more weight and,
// through the smaller divisor below, makes the cover share cost more.
constexpr std::array<std::int32_t, 3> kDistanceWeight{2, 4, 10};
constexpr std::array<std::int32_t, 3> kShareDivisor{20, 10, 5};
constexpr std::int32_t kCoverChoicePostures = 4;

// What the search may ask of one cell for one unit.
struct Seeker {
    const battle::soldier& member;
    const battle_grid& grid;
    const OccupancyGrid& occupancy;
    std::int32_t mobility;

    bool enemy_on_foot_holds(std::int32_t cell) const {
        const battle::soldier* occupant = battle::soldier_at(occupancy.Cell(cell).occupant);
        return occupant != nullptr && !occupant->is_vehicle() && occupant->riding == 0 &&
               occupant->identity.side != member.identity.side;
    }

    bool enemy_marked(std::int32_t cell) const {
        const std::uint8_t flags = occupancy.Cell(cell).flags;
        const std::int32_t side = (flags & OccupancyGrid::kSideMask) >> OccupancyGrid::kSideShift;
        return side != OccupancyGrid::kNoSide && side != member.identity.side &&
               (flags & OccupancyGrid::kInfantryMark) != 0;
    }

    // Only a unit of kind kVehicle gets past these two bars: an occupied cell must be held by an
    // enemy on foot, and a vehicle-body cell must carry an enemy infantry mark. Burning refuses
    // every unit.
    bool may_take(std::int32_t cell) const {
        const std::uint32_t word = grid.word(cell);
        const bool crusher = member.kind == kVehicle;
        if ((word & cell_word::kOccupied) != 0 && !(crusher && enemy_on_foot_holds(cell))) {
            return false;
        }
        if ((word & cell_word::kBurning) != 0 ||
            ((word & cell_word::kVehicleBody) != 0 && !(crusher && enemy_marked(cell)))) {
            return false;
        }
        const std::int32_t type = cell_word::Element(word);
        if ((grid.element_value(type, element_slot::kFlags) & element_flag::kNoCoverSearch) != 0) {
            return false;
        }
        if (!member.is_vehicle()) {
            // The element table has one pass value per stance, and the clamp keeps an odd posture
            // from reading some other slot.
            const std::int32_t stance = std::clamp(member.animation.posture, 0, battle::posture::kStanding);
            return grid.element_value(type, element_slot::kFootPass + stance) != 0;
        }
        if (mobility < 0 || mobility >= kMobilityClasses) {
            return true;
        }
        // The bit 1 << mobility in the occupancy flags bars that class, so class 2 is stopped by
        // the value 4.
        return (occupancy.Cell(cell).flags & (1U << mobility)) == 0 &&
               grid.element_value(type, element_slot::kVehicleValue + mobility) != 0;
    }
};

} // namespace

std::int32_t choose_cover_position(battle::soldier& member, engine::Vector3& point, std::int32_t size, float heading,
                                   std::int32_t postureIndex, std::int32_t footprintArgument) {
    CombatGrids& grids = installed_grids();
    if (member.riding != 0 || !grids.Exists()) {
        return battle::kNone;
    }
    std::int32_t a = std::max(size, kSmallestSearch);
    const std::int32_t octant = heading_to_octant(heading);
    // The weight tables have three entries, so a posture that is not an on-foot one is scored as
    // crouching.
    const std::int32_t k = battle::posture::OnFoot(postureIndex) ? postureIndex : battle::posture::kCrouching;
    const std::int32_t w = kDistanceWeight[static_cast<std::size_t>(k)];
    const std::int32_t v = kShareDivisor[static_cast<std::size_t>(k)];
    battle_grid& grid = grids.cells;
    const battle::team_record* record = battle::team_record_at(member.own_record);
    const Seeker seeker{member, grid, grids.occupancy, record != nullptr ? record->mobility_type : battle::kNone};
    // The present posture picks the element values, while the posture asked for has picked the
    // weights.
    const std::int32_t own = std::clamp(member.animation.posture, 0, kCoverChoicePostures - 1);

    std::int32_t chosen = battle::kNone;
    std::span<const std::int32_t> cells;
    while (chosen == battle::kNone) {
        cells = grid.footprint_cells(point, a, footprintArgument, octant);
        const auto count = static_cast<std::int32_t>(cells.size());
        const std::int32_t start = general_draw() % (a * a);
        ++a;
        std::int32_t best = 0;
        for (std::int32_t seen = 0; seen < count; ++seen) {
            // The scan starts at a drawn place and wraps round, so each cell is seen once: with
            // four cells and a start of 3 the order is 3, 0, 1, 2.
            const std::int32_t place = (start + seen) % count;
            const std::int32_t cell = cells[static_cast<std::size_t>(place)];
            const std::int32_t type = cell_word::Element(grid.word(cell));
            const CoverRecord* cover = TheCoverMap.Record(cell);
            const std::int32_t c = cover != nullptr ? cover->Distance(octant) : 0;
            const std::int32_t x = cover != nullptr ? cover->Share(octant) : 0;
            const std::int32_t s1 = grid.element_value(type, element_slot::kCoverChoice + own);
            const std::int32_t s2 = grid.element_value(type, element_slot::kCoverChoiceBonus + own);
            // With weight 4 and divisor 10, s1 = 40, c = 3, s2 = 2 and x = 50 give 10 + 12 + 20 -
            // 5 + 255 = 292.
            const std::int32_t score = s1 / 4 + c * w + s2 * 10 - x / v + kScoreBase;
            // The strict comparison lets the first of several equal cells win, so the drawn start
            // decides ties. A score of 0 or less is never taken.
            if (score > best && seeker.may_take(cell)) {
                best = score;
                chosen = place;
            }
        }
        if (chosen != battle::kNone && member.is_vehicle()) {
            const std::int32_t row = cells[static_cast<std::size_t>(chosen)] / grid.cols;
            if (row < kVehicleEdgeRows || row > grid.rows - kVehicleEdgeRows) {
                // Dropping the choice does not fall back to the second-best cell; the whole pass
                // is run again one size larger.
                chosen = battle::kNone;
            }
        }
        if (chosen == battle::kNone && a > kLargestSearch) {
            if (cells.empty()) {
                return battle::kNone;
            }
            chosen = 0;
        }
    }
    const std::int32_t cell = cells[static_cast<std::size_t>(chosen)];
    const engine::Vector3& origin = grid.transform.origin;
    // Rows run along x and columns along z. With 100 columns, cell 205 is row 2, column 5, which
    // lies 2 and 5 cell sizes from the origin. This is the cell's corner, and y is left as it was.
    point.x = static_cast<float>(cell / grid.cols) * grid_transform::kCellSize + origin.x;
    point.z = static_cast<float>(cell % grid.cols) * grid_transform::kCellSize + origin.z;
    return chosen;
}

} // namespace combat
