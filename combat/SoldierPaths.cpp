/*
 * Carries a soldier or vehicle along his waypoints and handles interruptions, stops and units in
 * his way. advance_path() starts one leg per call and, when none are left, settles him and may
 * report the step done; restart_orders() drops the current route and goes through it again. A
 * non-null member.path means he has a route, and clear_path() is what releases it here. Target
 * changes made through set_move_target() keep move_target, target_cell and the occupancy mark in
 * step.
 */
#include "combat/SoldierPaths.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/MemberEvents.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponInstance.h"
#include "combat/BattleUnits.h"
#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "combat/CoverSearch.h"
#include "combat/Engagement.h"
#include "combat/FireAim.h"
#include "combat/GroupOrders.h"
#include "combat/GroupReactions.h"
#include "combat/UnitMovement.h"
#include "combat/VehicleAngles.h"
#include "engine/world/toolkits/Spline.h"

#include <algorithm>
#include <cmath>

namespace combat {
namespace {

constexpr std::int32_t kLastMoveOrder = 2;
constexpr std::int32_t kSeekCoverSequence = 2;
constexpr std::int32_t kWalkRange = 1;
// Relation codes: infantry mover 0-12, vehicle mover 16-28, by the occupant's side and kind.
constexpr std::int32_t kEnemyCode = 4;
constexpr std::int32_t kVehicleOccupantCode = 8;
constexpr std::int32_t kVehicleMoverCode = 16;
constexpr float kStandingSpeed = 0.1f;
constexpr float kCloseToOccupant = 2.6f;
constexpr std::int32_t kSideStepCoverSize = 3;
constexpr std::int32_t kSideStepPosture = 1;
constexpr float kPushOn = 1.4f;
constexpr float kSlowestFactor = 0.3f;
constexpr std::int32_t kPauseBeforeMovingOnMs = 3000;
// A route shorter than this, or one cut into thirds, is short enough to back along.
constexpr float kShortRoute = 20.0f;
// A cosine: -0.5 is 120 degrees, so the target must lie at least that far off his heading.
constexpr float kFarOffHeading = -0.5f;

bool is_move_order(std::int32_t kind) {
    return kind >= 0 && kind <= kLastMoveOrder;
}

bool is_moving_or_turning(std::int32_t action) {
    return action == battle::unit_action::kTurning ||
           (action >= battle::unit_action::kFirstMoving && action <= battle::unit_action::kLastMoving);
}

// Builds a route from his position to his move target; without one he stops and waits.
void route_or_wait(CombatGrids& grids, battle::soldier& member) {
    UnitMovement(grids).move_towards(member, member.position, member.move_target);
    if (member.path == nullptr) {
        stop_and_wait(member);
    }
}

} // namespace

// The move target is set even when the grids do not exist; only the marking is skipped then. The
// point is copied before it is put on the ground, so a caller may pass one of the soldier's own
// positions.
void set_move_target(battle::soldier& member, const engine::Vector3& point) {
    CombatGrids& grids = installed_grids();
    engine::Vector3 grounded = point;
    UnitMovement(grids).ground_height_at(member, grounded);
    member.move_target = grounded;
    if (!grids.Exists()) {
        return;
    }
    OccupancyGrid& occupancy = grids.occupancy;
    const GridUnit unit = grid_unit_of(member);
    const std::int32_t cell = occupancy.CellOfPoint(grounded);
    // His mark follows his target: a stale one would keep others off a cell he no longer heads for.
    if (member.target_cell != cell && member.target_cell >= 0 && member.target_cell < grids.cells.cell_count) {
        occupancy.ClearMark(member.target_cell, unit);
    }
    member.target_cell = cell;
    // A negative cell is still stored in target_cell, but there is nothing to mark for it.
    if (cell >= 0) {
        occupancy.MarkUnit(cell, unit);
    }
}

void set_destination(battle::soldier& member, const engine::Vector3& point) {
    engine::Vector3 grounded = point;
    UnitMovement(installed_grids()).ground_height_at(member, grounded);
    member.destination = grounded;
    member.move_target = grounded;
    set_move_target(member, grounded);
}

// With 3 waypoints and next_waypoint at 2, step 0 starts the last leg and leaves next_waypoint at
// 3; the next step 0 finds no leg, resets both counters and ends the walk. Step 1 leaves the
// waypoints alone, and other values do nothing.
void advance_path(battle::soldier& member, std::int32_t step) {
    if (step == 1) {
        member.orders.done = 1;
        const battle::weapon_instance* weapon = battle::weapon_instance_at(member.weapons[0]);
        const battle::team_record* record = weapon != nullptr ? battle::team_record_at(weapon->team_record) : nullptr;
        // When a rider's first weapon is the main gun, the vehicle's own order ends with the
        // gunner's.
        if (member.riding != 0 && record != nullptr && is_main_gun(*record, *weapon) &&
            record->vehicle_object != nullptr) {
            record->vehicle_object->orders.done = 1;
        }
        queue_team_action(member, battle::member_event::kFireTaskEnded);
        return;
    }
    if (step != 0) {
        return;
    }
    if (member.next_waypoint >= 0 && member.next_waypoint < member.waypoint_count) {
        const battle::Waypoint& leg = member.waypoints[static_cast<std::size_t>(member.next_waypoint)];
        UnitMovement(installed_grids()).start_move(member, leg.point, leg.mode, kWalkRange, 0);
        ++member.next_waypoint;
        return;
    }
    member.next_waypoint = 0;
    member.waypoint_count = 0;
    if (member.action == battle::unit_action::kSignal) {
        return;
    }
    // He was closing in on an enemy. If he is firing and react_to_enemy() takes over, the walk
    // ends without a report and the closing_in flags stay set; otherwise they are cleared and the
    // end of the walk is handled as usual.
    if (std::any_of(member.closing_in.begin(), member.closing_in.end(), [](std::uint8_t f) { return f != 0; })) {
        if (member.firing != 0 && react_to_enemy(member, false)) {
            return;
        }
        member.closing_in = {};
    } else if (member.idle.sequence == kSeekCoverSequence) {
        member.queue_action(battle::unit_action::kIdle, battle::kNone, 0, 0);
    } else {
        UnitMovement movement(installed_grids());
        movement.set_posture(member, movement.cell_posture(member));
    }
    const battle::full_group* group = battle::group_at(member.identity.group_index);
    // A man stepping aside has not carried out his order, and a group in contact has other
    // business, so neither case marks the order done or reports the step.
    if (member.stepping_aside == 0 && (group == nullptr || group->orders.contact == 0)) {
        member.orders.done = 1;
        queue_team_action(member, battle::member_event::kStepDone);
    }
}

bool restart_orders(battle::soldier& member) {
    // The orders he and his group act on, not their lists: a broken group keeps the move it refused in lists it
    // ignores, and a man standing on his ground would walk on to it and report it done at every step.
    const battle::full_group* group = battle::group_at(member.identity.group_index);
    if (group != nullptr && !is_move_order(member.current_order_kind()) && !is_move_order(shown_order_kind(*group)) &&
        std::all_of(member.closing_in.begin(), member.closing_in.end(), [](std::uint8_t f) { return f == 0; }) &&
        member.stepping_aside == 0) {
        // With no move ordered, there is something to restart only if he has a route or is moving
        // or turning.
        if (member.path == nullptr && !is_moving_or_turning(member.action)) {
            return false;
        }
        // Set just for the advance_path() call below, which would otherwise report a step done
        // that nobody ordered.
        member.stepping_aside = 1;
    }
    if (member.animation.side_step == -1) {
        member.animation.side_step = 1;
    }
    // The old route goes first, so that the leg started next does not begin with the interrupted
    // curve still in place.
    clear_path(member);
    advance_path(member, 0);
    member.stepping_aside = 0;
    return true;
}

// The waypoints are dropped even when he has no route, but his actions and events are then left as
// they are. The answer is true in both cases.
bool stop_moving(battle::soldier& member) {
    member.next_waypoint = 0;
    member.waypoint_count = 0;
    if (member.path == nullptr) {
        return true;
    }
    clear_path(member);
    // clear_path() has just marked the old target cell again; moving the target to his own
    // position takes that mark off if the cell differs.
    set_destination(member, member.position);
    if (CombatGrids& grids = installed_grids(); grids.Exists()) {
        engine::Vector3 here = member.position;
        const std::int32_t cell = grids.cells.clamped_cell(grids.cells.clamp_to_grid(here));
        grids.occupancy.MarkUnit(cell, grid_unit_of(member));
    }
    member.clear_actions();
    member.clear_event_slots();
    member.queue_action(battle::unit_action::kIdle, battle::kNone, 0, 0);
    return true;
}

// His waypoints, route and move target are left alone, so the move queued behind the idle action
// still has somewhere to go. Setting the action directly makes him idle at once rather than when
// the queue is next read.
bool stop_and_wait(battle::soldier& member) {
    member.clear_actions();
    member.queue_action(battle::unit_action::kIdle, battle::kNone, 0, 0);
    member.queue_action(battle::unit_action::kMove, battle::kNone, kPauseBeforeMovingOnMs, 0);
    member.action = battle::unit_action::kIdle;
    return true;
}

// The steps that depend on having a route test member.path, so destroying it comes after them.
// Setting it to null keeps a second call from destroying the curve twice. The route cells and
// counters are reset even when there was no curve.
void clear_path(battle::soldier& member) {
    CombatGrids& grids = installed_grids();
    if (member.path != nullptr && grids.Exists() && member.target_cell >= 0 &&
        member.target_cell < grids.cells.cell_count) {
        grids.occupancy.MarkUnit(member.target_cell, grid_unit_of(member));
    }
    if (member.path != nullptr && member.kind == kVehicle) {
        if (battle::team_record* record = battle::team_record_at(member.own_record)) {
            record->path_flag = 0;
        }
    }
    if (member.path != nullptr) {
        engine::SplineDestroy(member.path);
        member.path = nullptr;
    }
    member.route.clear();
    member.route_count = 0;
    member.route_position = 0;
}

std::int32_t relation_to_cell_occupant(battle::soldier& member, std::int32_t cell) {
    CombatGrids& grids = installed_grids();
    if (!grids.Exists() || cell < 0 || cell >= grids.cells.cell_count) {
        return 0;
    }
    battle::soldier* occupant = battle::soldier_at(grids.occupancy.Cell(cell).occupant);
    if (occupant == nullptr || occupant == &member) {
        return 0;
    }
    // A vehicle meeting an enemy vehicle gives 16 + 4 + 8 = 28; infantry meeting friendly infantry
    // gives 0, the same answer as a free cell.
    const std::int32_t code = (member.is_vehicle() ? kVehicleMoverCode : 0) +
                              (occupant->identity.side != member.identity.side ? kEnemyCode : 0) +
                              (occupant->is_vehicle() ? kVehicleOccupantCode : 0);
    // Near an obstacle he keeps his present route in all the cases below, rather than looking for
    // a way round.
    const bool keepsPlace = (grids.cells.word(cell) & cell_word::kNearObstacle) != 0;
    // More than 90 degrees between the headings means the two are not going the same way, so
    // following the other would not help.
    if (std::fabs(HeadingGap(member.heading, occupant->heading)) > kPi / 2.0f) {
        if (!keepsPlace) {
            route_or_wait(grids, member);
        }
        return code;
    }
    if (occupant->animation.ground_speed < kStandingSpeed) {
        if (keepsPlace) {
            return 0;
        }
        // The occupant stands on or beside the spot he is heading for, so a new spot is needed
        // before a new route. Each axis is tested by itself: 2.5 off in both x and z still counts
        // as close.
        if (std::fabs(member.move_target.x - occupant->position.x) <= kCloseToOccupant &&
            std::fabs(member.move_target.z - occupant->position.z) <= kCloseToOccupant) {
            engine::Vector3 goal = member.move_target;
            choose_cover_position(member, goal, kSideStepCoverSize, member.cover_heading, kSideStepPosture, 0);
            member.move_target = goal;
        }
        route_or_wait(grids, member);
        return 0;
    }
    battle::UnitAnimationRecord& theirs = occupant->animation;
    theirs.speed_factor = std::min(theirs.speed_factor * kPushOn, theirs.speed_ceiling);
    battle::UnitAnimationRecord& own = member.animation;
    // Both move the same way, so the one in front is hurried and this one slows down. From a
    // factor of 1.0, the first call gives 0.5 and the second 0.25, which is below 0.3: he then
    // tries another route, unless near an obstacle, and returns to his ceiling.
    own.speed_factor *= 0.5f;
    if (own.speed_factor < kSlowestFactor) {
        if (!keepsPlace) {
            route_or_wait(grids, member);
        }
        own.speed_factor = own.speed_ceiling;
    }
    // 1 means the unit ahead is at least as fast, judged by ground speed and not by the factors
    // changed above.
    return occupant->animation.ground_speed >= member.animation.ground_speed ? 1 : 0;
}

bool should_reverse(const battle::soldier& member) {
    if (member.kind != kVehicle || member.path == nullptr ||
        !(member.route_length < kShortRoute || member.route_subdivided != 0)) {
        return false;
    }
    const float dx = member.move_target.x - member.position.x;
    const float dz = member.move_target.z - member.position.z;
    // The arctangent gives the heading to the target, where heading 0 points towards negative z.
    // Facing 0 with the target 10 units towards positive z, the gap is half a turn and its cosine
    // -1, so he backs up; a target straight to the side gives about 0 and he does not. The cosine
    // needs no wrapping of the angle.
    return std::cos(member.heading - std::atan2(dx, -dz)) <= kFarOffHeading;
}

} // namespace combat
