#include "combat/UnitMovement.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "combat/BattleUnits.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/CoverSearch.h"
#include "combat/NearestEnemy.h"
#include "combat/SoldierPaths.h"
#include "engine/world/toolkits/Spline.h"
#include "util/CheckedTruncation.h"
#include "world/terrain/SnapToGround.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace combat {
namespace {

constexpr std::int32_t kModes = 3;
constexpr std::int32_t kCrawl = 2;
constexpr std::int32_t kCrouched = 1;
constexpr std::int32_t kHeavyCoverSize = 5;
constexpr std::array<std::int32_t, kModes> kCoverSizeByMode{5, 10, 15};
// The vehicle record's movement mode for each of the three move modes, fastest to slowest.
constexpr std::array<std::int32_t, kModes> kVehicleModeByMode{5, 4, 3};
constexpr std::int32_t kFootprintSquare = 0;

constexpr float kShortestMove = 2.5f;
constexpr float kStartProgress = 0.001f;
// Routes of up to this many cells are cut into thirds: a curve needs four points.
constexpr std::int32_t kLongestCutRoute = 3;
constexpr float kThird = 0.333f;

// The route code of the step from one cell to the next; -1 for any other step.
std::int32_t step_code(std::int32_t dx, std::int32_t dz) {
    static constexpr std::array<std::array<std::int32_t, 3>, 3> kCodes{{{1, 0, 7}, {2, -1, 6}, {3, 4, 5}}};
    if (dx < -1 || dx > 1 || dz < -1 || dz > 1) {
        return -1;
    }
    return kCodes[static_cast<std::size_t>(dx + 1)][static_cast<std::size_t>(dz + 1)];
}

engine::Vector3 on_ground(engine::Vector3 point) {
    SnapToGround(point);
    return point;
}

engine::Vector3 between(const engine::Vector3& a, const engine::Vector3& b, float share) {
    return {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share, a.z + (b.z - a.z) * share};
}

float distance_between(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Cells by flooring, so that points just before the origin fall outside rather than into cell 0. A point far off
// the map only has to stay off it: the search holds both ends to the grid.
PathPoint floored_cell(const engine::Vector3& point, const engine::Vector3& origin) {
    return {QN_Util::SaturatedTruncation(std::floor((point.x - origin.x) * grid_transform::kCellsPerUnit)),
            QN_Util::SaturatedTruncation(std::floor((point.z - origin.z) * grid_transform::kCellsPerUnit))};
}

// The curve's points through the path's cell centres, from the start: every second inner point on the midpoint of
// its neighbours for a long path, each step cut into thirds for a short one.
std::vector<engine::Vector3> smoothed_points(const std::vector<PathPoint>& cells, const engine::Vector3& origin) {
    std::vector<engine::Vector3> centres;
    centres.reserve(cells.size());
    for (const PathPoint& cell : cells) {
        centres.push_back(on_ground({static_cast<float>(cell.x) * grid_transform::kCellSize + origin.x + 1.25f, 0.0f,
                                     static_cast<float>(cell.z) * grid_transform::kCellSize + origin.z + 1.25f}));
    }
    const auto steps = static_cast<std::int32_t>(centres.size()) - 1;
    if (steps > kLongestCutRoute) {
        for (std::int32_t k = 0; k < steps - 1; k += 2) {
            const auto at = static_cast<std::size_t>(k);
            centres[at + 1] = on_ground(between(centres[at], centres[at + 2], 0.5f));
        }
        return centres;
    }
    std::vector<engine::Vector3> cut;
    cut.reserve(static_cast<std::size_t>(3 * steps + 1));
    for (std::size_t k = 0; k + 1 < centres.size(); ++k) {
        cut.push_back(centres[k]);
        cut.push_back(on_ground(between(centres[k], centres[k + 1], kThird)));
        cut.push_back(on_ground(between(centres[k], centres[k + 1], kThird + kThird)));
    }
    cut.push_back(centres.back());
    return cut;
}

// The route's entries: the cells with the code of each step to the next, the target cell's code -1 (there is no
// step after it), and one entry more as allocated.
std::vector<battle::RouteEntry> route_entries(const std::vector<PathPoint>& cells) {
    std::vector<battle::RouteEntry> route(cells.size() + 1);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        route[k].x = cells[k].x;
        route[k].z = cells[k].z;
        route[k].direction =
            k + 1 < cells.size() ? step_code(cells[k + 1].x - cells[k].x, cells[k + 1].z - cells[k].z) : -1;
    }
    return route;
}

RoutedUnit routed_unit(const battle::soldier& member) {
    RoutedUnit routed;
    routed.kind = member.kind;
    routed.posture = member.animation.posture;
    routed.side = member.identity.side;
    const battle::team_record* record = battle::team_record_at(member.own_record);
    routed.mobility = record != nullptr ? record->mobility_type : 0;
    routed.riding = member.riding != 0;
    if (const battle::full_group* group = battle::group_at(member.identity.group_index)) {
        routed.ignoresCraters = group->ignores_craters != 0;
        routed.squaredEstimate = group->squared_path_estimate != 0;
    }
    return routed;
}

} // namespace

void UnitMovement::start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode,
                              std::int32_t range, std::int32_t delay) {
    member.animation.speed_factor = 1.0f;
    member.animation.speed_ceiling = 1.0f;
    // A mode outside the three moves at the quick pace rather than indexing past them.
    std::int32_t index = mode >= 0 && mode < kModes ? mode : 0;
    if (index == kCrawl && battle::unit_action::IsHeavyWeaponSet(member.model_set)) {
        index = kCrouched;
    }
    member.move_mode = index;
    const auto at = static_cast<std::size_t>(index);
    set_posture(member, kCrawl - index);
    if (member.is_vehicle()) {
        member.cover_search_size = kHeavyCoverSize;
        if (battle::team_record* record = battle::team_record_at(member.own_record)) {
            record->movement_mode = kVehicleModeByMode[at];
        }
    } else {
        // Members of an armed team keep to small cover searches whatever their pace.
        member.cover_search_size = team_flag(member) != 0 ? kHeavyCoverSize : kCoverSizeByMode[at];
    }
    engine::Vector3 point = target;
    choose_cover_position(member, point, member.cover_search_size, member.cover_heading, member.animation.posture,
                          kFootprintSquare);
    clear_path(member);
    member.move_target = point;
    member.firing = 0;
    member.queue_action(battle::unit_action::kIdle, battle::kNone, 0, 0);
    const std::int32_t draw = general_draw();
    // The draw is taken even with no range to spread over, so both machines stay in step.
    member.queue_action(battle::unit_action::kMove, battle::kNone, delay + (range != 0 ? draw % range : 0), 0);
}

void UnitMovement::move_towards(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& target) {
    OccupancyGrid& occupancy = grids_.occupancy;
    occupancy.routed = routed_unit(member);
    member.route_subdivided = 0;
    clear_path(member);
    const std::int32_t oldTargetCell = member.target_cell;
    member.move_target = target;
    member.target_cell = occupancy.CellOfPoint(target);
    const float distance = distance_between(from, target);
    if (distance < kShortestMove || !has_grid()) {
        return;
    }
    const GridUnit unit = grid_unit_of(member);
    const battle::SoldierIndex self = member.identity.soldier_index;
    occupancy.ClearMark(oldTargetCell, unit);
    occupancy.UnmarkUnit(member.cell, self, unit);

    const engine::Vector3& origin = grids_.cells.transform.origin;
    PathRequest request;
    grids_.paths.Search(request, occupancy, floored_cell(from, origin), floored_cell(target, origin),
                        PathSearch::kMovementBudget, SearchCalls::Single);
    const std::int32_t steps = request.pathLength;
    member.route_length = std::max(static_cast<float>(steps) * grid_transform::kCellSize, distance);
    member.route_progress = kStartProgress;
    std::vector<PathPoint> cells(request.path.rbegin(), request.path.rend());
    std::vector<engine::Vector3> points;
    if (steps > 0) {
        points = smoothed_points(cells, origin);
        points.front() = from;
        member.path =
            engine::SplineCreate(static_cast<std::int32_t>(points.size()), engine::SplineTypeOpen, points.data());
    }
    if (member.path == nullptr) {
        occupancy.SetOccupant(member.cell, self, unit);
        grids_.paths.Release(request);
        return;
    }
    member.route_subdivided = steps <= kLongestCutRoute ? 1 : 0;
    occupancy.MarkUnit(occupancy.CellOfPoint(target), unit);
    member.next_point = points[1];
    member.destination = target;
    member.route = route_entries(cells);
    member.route_count = steps;
    member.route_position = 0;
    occupancy.SetOccupant(member.cell, self, unit);
    grids_.paths.Release(request);
    member.route_direction = should_reverse(member) ? -1 : 1;
}

} // namespace combat
