/*
 * Adjusts a moving soldier or vehicle to what lies on the next cells of its route. look_ahead
 * reads those cells once, lets the occupant of the next cell be dealt with, then scales the speed
 * factor by how crowded the way is. Vehicles stop there; soldiers on foot may also rise from prone
 * and start climbing over a wall. Everything works on the member's own record and the shared
 * grids, and a missing route or next cell ends the call early.
 */
#include "combat/UnitMovement.h"

#include "battle/records/Soldier.h"
#include "battle/records/UnitActions.h"
#include "combat/BattleGrid.h"
#include "combat/CellTests.h"
#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "combat/SoldierPaths.h"
#include "combat/VehicleAngles.h"
#include "world/collide/Collideable.h"
#include "world/collide/LineHitList.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace combat {

// The route's cells from his entry on: his own, the next and the two after, each with its step code; an entry on
// his own cell counts as none.
struct RouteCells {
    static constexpr std::int32_t kAhead = 4;
    std::array<std::int32_t, kAhead> cells{};
    std::array<std::int32_t, kAhead> codes{};
};

namespace {

constexpr float kBlockedNextSlowing = 0.8f;
constexpr float kBlockedAfterSlowing = 0.95f;
constexpr float kVehicleNextSlowing = 0.95f;
constexpr float kVehicleAfterSlowing = 0.8f;
// Each slowing factor above lies below this value, so a single occupied cell is enough to slow
// down. A new factor of 0.96 or more would count as a free road and speed him up instead.
constexpr float kFreeRoad = 0.96f;
constexpr float kSpeedUp = 1.1f;
constexpr float kSlowest = 0.2f;
// The obstacle test: a segment from this far ahead of him to that far, raised this much, and how near a hit must be.
constexpr float kObstacleFrom = 1.1f;
constexpr float kObstacleTo = 3.0f;
constexpr float kObstacleRaise = 0.5f;
constexpr float kObstacleNear = 2.5f;
constexpr std::int32_t kWallCategory = Collideable::CategoryDividerSegment;
constexpr std::int32_t kClimbTime = -10;

struct Offset {
    std::int32_t dx, dz;
};

// The three cells in front of a cell, by the code of the step onto it.
constexpr std::array<std::array<Offset, 3>, 8> kFrontCells{{
    {{{-1, 0}, {-1, 1}, {-1, -1}}},
    {{{-1, -1}, {-2, -1}, {-1, -2}}},
    {{{0, -1}, {-1, -1}, {1, -1}}},
    {{{1, -1}, {2, -1}, {1, -2}}},
    {{{1, 0}, {1, -1}, {1, 1}}},
    {{{1, 1}, {2, 1}, {1, 2}}},
    {{{0, 1}, {-1, 1}, {1, 1}}},
    {{{-1, 1}, {-2, 1}, {-1, 2}}},
}};

// The kNoCell test has to come first, since that value is no index into the grid; such a cell
// counts as free.
bool occupied(const battle_grid& grid, std::int32_t cell) {
    return cell != battle_grid::kNoCell && (grid.word(cell) & cell_word::kOccupied) != 0;
}

// Any of the three cells in front is occupied; cells off the map count as free.
bool front_occupied(const battle_grid& grid, std::int32_t cell, std::int32_t code) {
    if (cell == battle_grid::kNoCell || code < 0 || code >= static_cast<std::int32_t>(kFrontCells.size())) {
        return false;
    }
    // A cell index is x * cols + z, so with 100 columns cell 1010 is x 10, z 10. Code 1 then tests
    // (9, 9), (8, 9) and (9, 8). The inside test must precede index_of, or a neighbour past the
    // edge could read another row's cell.
    const std::int32_t x = cell / grid.cols;
    const std::int32_t z = cell % grid.cols;
    return std::ranges::any_of(kFrontCells[static_cast<std::size_t>(code)], [&](const Offset& offset) {
        return grid.inside(x + offset.dx, z + offset.dz) &&
               (grid.word(grid.index_of(x + offset.dx, z + offset.dz)) & cell_word::kOccupied) != 0;
    });
}

RouteCells cells_ahead(const battle::soldier& member, const battle_grid& grid) {
    RouteCells ahead;
    // The caller guarantees at least two entries, which makes this 0 or more. With five entries it
    // is 3, so from position 2 the reads are 2, 3, 3, 3 and the target's cell simply repeats.
    const auto last = static_cast<std::int32_t>(member.route.size()) - 2;
    for (std::int32_t k = 0; k < RouteCells::kAhead; ++k) {
        // Clamped to the target's entry: the one after it holds no cell.
        const std::int32_t at = std::clamp(member.route_position + k, 0, std::max(last, 0));
        const battle::RouteEntry& entry = member.route[static_cast<std::size_t>(at)];
        const auto slot = static_cast<std::size_t>(k);
        ahead.cells[slot] = grid.inside(entry.x, entry.z) ? grid.index_of(entry.x, entry.z) : battle_grid::kNoCell;
        ahead.codes[slot] = entry.direction;
    }
    // Once he stands on the target's entry, the repeats all equal his own cell and are cleared
    // here. look_ahead then finds no next cell and returns without touching his speed. The step
    // codes stay, but front_occupied checks the cell before using one.
    for (std::size_t k = 1; k < ahead.cells.size(); ++k) {
        if (ahead.cells[k] == ahead.cells[0]) {
            ahead.cells[k] = battle_grid::kNoCell;
        }
    }
    return ahead;
}

// Measures whatever TheLineHitList holds at the time of the call, so it belongs directly after the
// line test. An empty list gives -1, which the caller must tell apart from a real distance.
float nearest_hit(const engine::Vector3& from) {
    float nearest = -1.0f;
    for (std::int32_t i = 0; i < TheLineHitList.Count(); ++i) {
        const engine::Vector3& point = TheLineHitList[i].point;
        const float dx = point.x - from.x;
        const float dy = point.y - from.y;
        const float dz = point.z - from.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (nearest < 0.0f || d < nearest) {
            nearest = d;
        }
    }
    return nearest;
}

// Matches the action code that climb_obstacles passes when it queues a climb, so a recent one
// keeps him from starting another.
bool climbed_recently(const battle::soldier& member) {
    return std::ranges::any_of(member.recent_actions, [](const battle::RecentAction& recent) {
        return recent.animation == battle::unit_action::kInsertAction;
    });
}

} // namespace

void UnitMovement::look_ahead(battle::soldier& member) {
    if (!has_grid() || member.route.size() < 2) {
        return;
    }
    const battle_grid& grid = grids_.cells;
    const RouteCells ahead = cells_ahead(member, grid);
    const std::int32_t next = ahead.cells[1];
    if (next == battle_grid::kNoCell) {
        return;
    }
    // The occupied bit does not say who holds the cell, so the occupancy grid is asked as well; a
    // cell he holds himself is no obstacle here.
    if (member.cell != next && occupied(grid, next) &&
        grids_.occupancy.Cell(next).occupant != member.identity.soldier_index) {
        relation_to_cell_occupant(member, next);
        // The occupant's handling may have dropped his route.
        if (member.route.size() < 2) {
            return;
        }
    }
    battle::UnitAnimationRecord& animation = member.animation;
    const float f = speed_change_ahead(member, ahead);
    // The factor compounds from call to call. Starting at 1.0 with the next cell occupied it goes
    // 0.8, 0.64, 0.512 and settles at the floor of 0.2 on the eighth call; on a free road it grows
    // by a tenth each time up to the ceiling.
    animation.speed_factor = f >= kFreeRoad ? std::min(animation.speed_factor * kSpeedUp, animation.speed_ceiling)
                                            : std::max(animation.speed_factor * f, kSlowest);
    if (member.is_vehicle()) {
        return;
    }
    if (animation.posture == battle::posture::kProne &&
        (cell_is_type_11(grid, ahead.cells[0]) || cell_is_type_11(grid, next))) {
        set_posture(member, battle::posture::kCrouching);
        member.queue_action(battle::unit_action::kMove, battle::kNone, 0, 0);
    }
    climb_obstacles(member, ahead);
}

// Gives 1.0 for a free way and multiplies in one factor per crowded cell, so both together give
// 0.8 * 0.95 = 0.76. Vehicles look at the three cells in front of each route cell, soldiers on
// foot at the route cell itself.
float UnitMovement::speed_change_ahead(const battle::soldier& member, const RouteCells& ahead) const {
    const battle_grid& grid = grids_.cells;
    float f = 1.0f;
    if (member.is_vehicle()) {
        if (front_occupied(grid, ahead.cells[1], ahead.codes[1])) {
            f *= kVehicleNextSlowing;
        }
        if (front_occupied(grid, ahead.cells[2], ahead.codes[2])) {
            f *= kVehicleAfterSlowing;
        }
        return f;
    }
    if (occupied(grid, ahead.cells[1])) {
        f = kBlockedNextSlowing;
    }
    if (occupied(grid, ahead.cells[2])) {
        f *= kBlockedAfterSlowing;
    }
    return f;
}

void UnitMovement::climb_obstacles(battle::soldier& member, const RouteCells& ahead) {
    battle::UnitAnimationRecord& animation = member.animation;
    // Position and heading are the same in both passes, so both would test the same segment; the
    // cell only decides whether the test is made. At most one climb starts per call.
    for (const std::int32_t cell : {ahead.cells[0], ahead.cells[1]}) {
        if (member.animation.animation_offset == battle::unit_action::kOverWall || climbed_recently(member) ||
            !cell_passable_for_vehicles(grids_.cells, cell)) {
            continue;
        }
        const engine::Vector3 facing = ForwardOf(member.heading);
        const engine::Vector3& p = member.position;
        const engine::Vector3 from{p.x + facing.x * kObstacleFrom, p.y + kObstacleRaise,
                                   p.z + facing.z * kObstacleFrom};
        const engine::Vector3 to{p.x + facing.x * kObstacleTo, p.y + kObstacleRaise, p.z + facing.z * kObstacleTo};
        if (!Collideable::AnyHitOnLine(from, to, kWallCategory)) {
            continue;
        }
        const float nearest = nearest_hit(p);
        // Distance is taken from his position, not from the raised segment. A hit 2.4 ahead and
        // 0.5 up is about 2.45 away and counts, although the segment itself reaches further.
        if (nearest < 0.0f || nearest > kObstacleNear) {
            continue;
        }
        // The climb is done standing; the old posture is saved before it is overwritten. Someone
        // already standing keeps his earlier previous_posture.
        if (animation.posture == battle::posture::kProne || animation.posture == battle::posture::kCrouching) {
            animation.previous_posture = animation.posture;
            animation.posture = battle::posture::kStanding;
        }
        member.animation_code = battle::unit_action::kOverWall;
        member.queue_action(battle::unit_action::kRequest, battle::unit_action::kInsertAction, kClimbTime, 0);
        return;
    }
}

} // namespace combat
