/*
 * Carries a unit through one battle step. move_step first asks step_distance how far the unit
 * gets, then turns it, plays its animation, moves a vehicle's wheels and mounts, and finally
 * advances it along its route or, without one, handles turning in place and arrival. Progress
 * along the route is a share of the curve from 0 to 1, so distances are divided by the route's
 * length. The animation record carries the ground speed and speed factor from one stage to the
 * next, which is why step_distance has to run first.
 */
#include "combat/UnitMovement.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "combat/AnimationFacts.h"
#include "combat/AnimationPlayback.h"
#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "combat/GridRules.h"
#include "combat/SoldierPaths.h"
#include "combat/SoldierPlacement.h"
#include "combat/VehicleAngles.h"
#include "combat/VehicleMotion.h"
#include "combat/VehicleMounts.h"
#include "engine/world/toolkits/Spline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace combat {
namespace {

// Kind-1 units walking, running or crawling cover the ground of their posture; other animations stand still.
constexpr std::array<std::int32_t, 4> kKindOneGaits{2, 15, 19, 25};
// Indexed by posture: prone, crouching, standing.
constexpr std::array<float, kPostures> kKindOneGroundSpeed{0.203f, 0.962f, 1.5f};
// Infantry terrain values are percentages of a pace that differs by posture.
constexpr std::array<float, kPostures> kInfantryTerrainScale{2.5f, 1.48257f, 1.11111f};
constexpr float kPercent = 0.01f;
constexpr float kKindTwoGroundSpeed = 2.021f;
constexpr float kAcceleration = 0.7083f;
// Applied once per step on a route, whatever the step's length: a unit slowed to half needs about
// 35 steps to regain full pace, if its ceiling allows.
constexpr float kSpeedLevelGrowth = 1.02f;
constexpr float kArrived = 0.8f;
// Vehicles turning in place stay this many cells inside the map's edges.
constexpr float kEdgeCells = 4.0f;

// Not moving: his action is not the move, or a turn or a shot waits first.
bool holds_heading(const battle::soldier& member) {
    const std::int32_t next = member.pending_actions[0].type;
    return member.action != battle::unit_action::kMove || next == battle::unit_action::kTurning ||
           next == battle::unit_action::kFiring;
}

// Height is left out, so a slope between the two points does not count towards arrival.
float flat_distance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

float UnitMovement::step_distance(battle::soldier& member, float seconds) {
    battle::UnitAnimationRecord& animation = member.animation;
    float factor = animation.speed_factor;
    float groundSpeed = 0.0f;
    const std::int32_t stance = animation.posture;
    if (member.kind == kTrackedVehicle) {
        const std::int32_t offset = animation.animation_offset;
        if (std::ranges::find(kKindOneGaits, offset) != kKindOneGaits.end() && battle::posture::OnFoot(stance)) {
            groundSpeed = kKindOneGroundSpeed[static_cast<std::size_t>(stance)];
        } else {
            // The ground speed stays 0 here, so the terrain lookup is skipped and the step covers
            // no distance.
            factor = 1.0f;
        }
    } else if (member.kind == kVehicle && member.path != nullptr) {
        // The hull's own pace: its animations' ground speed is always this one while it drives.
        groundSpeed = kKindTwoGroundSpeed;
    } else {
        groundSpeed = animation_facts(animation.record_index).ground_speed;
    }
    float distance = 0.0f;
    battle::team_record* record = battle::team_record_at(member.own_record);
    // The cell index is checked before the grid is read, since a unit may stand on no valid cell.
    // It then keeps its plain speed factor.
    if (groundSpeed != 0.0f && has_grid() && member.cell >= 0 && member.cell < grids_.cells.cell_count) {
        const std::int32_t element = cell_word::Element(grids_.cells.word(member.cell));
        std::int32_t value = 0;
        if (member.is_vehicle()) {
            value = record != nullptr
                        ? grids_.cells.element_value(element, element_slot::kVehicleValue + record->mobility_type)
                        : 0;
        } else if (battle::posture::OnFoot(stance)) {
            value = grids_.cells.element_value(element, element_slot::kFootPass + stance);
        }
        // A value of 0 does not stop the unit here: the factor simply stays unscaled. It is also
        // what a posture not on foot gets, which keeps such a posture from indexing the scale
        // table below.
        if (value != 0) {
            factor = static_cast<float>(value) * kPercent * animation.speed_factor;
            if (!member.is_vehicle()) {
                factor *= kInfantryTerrainScale[static_cast<std::size_t>(stance)];
            }
        }
    }
    if (!member.is_vehicle()) {
        // Standing infantry at ground speed 1.5 on ground of value 90, with a speed factor of 1,
        // covers about 1.5 * 1 * 0.04 = 0.06 units in a step of 0.04 seconds.
        distance = groundSpeed * factor * seconds;
    } else if (member.path != nullptr && record != nullptr) {
        if (member.kind == kVehicle) {
            groundSpeed = kKindTwoGroundSpeed;
        }
        float wanted = record->base_speed;
        speed_factor(*record, wanted);
        // Speed builds up gradually, more slowly on poor ground, but drops to a lower wanted speed
        // at once. At factor 1 a step of 0.1 seconds adds about 0.07.
        if (record->current_speed <= wanted) {
            record->current_speed += factor * kAcceleration * seconds;
        } else {
            record->current_speed = wanted;
        }
        // Guards the division below, which would otherwise be by zero.
        if (groundSpeed == 0.0f || seconds == 0.0f) {
            factor = 1.0f;
        } else {
            distance = record->current_speed * factor * seconds;
            // The factor becomes the ratio of the distance really covered to what the animation's
            // ground speed would cover. With a ground speed of 2.021, a current speed of 2 and a
            // terrain factor of 0.5, it is 1 / 2.021, about 0.49.
            factor = distance / (groundSpeed * seconds);
        }
    }
    animation.ground_speed = groundSpeed;
    animation.step_factor = distance == 0.0f ? 1.0f : factor;
    return distance;
}

void UnitMovement::move_step(battle::soldier& member, float seconds) {
    if (member.riding != 0) {
        return;
    }
    const float distance = step_distance(member, seconds);
    battle::team_record* record = battle::team_record_at(member.own_record);
    if (member.kind == kVehicle && record != nullptr) {
        turn_hull(member, *record, seconds);
    } else {
        turn_in_place(member, seconds, animation_facts(member.animation.record_index).frame_count, false);
    }
    const bool frameChanged = play_animation_step(member, distance, seconds);
    if (member.is_vehicle() && record != nullptr) {
        const bool routed = member.path != nullptr;
        // A reversed route has direction -1, so the wheels turn backwards; off a route they get no
        // distance at all.
        spin_wheels(member, *record, routed ? distance * static_cast<float>(member.route_direction) : 0.0f, seconds);
        if (member.kind == kVehicle) {
            traverse_turret(member, *record, seconds);
            traverse_mounts(member, *record, seconds);
        }
    }
    if (member.path != nullptr) {
        advance_on_route(member, distance, frameChanged);
    } else {
        advance_off_route(member, distance);
    }
}

void UnitMovement::advance_on_route(battle::soldier& member, float distance, bool frameChanged) {
    battle::UnitAnimationRecord& animation = member.animation;
    // A step of 0.5 units on a route 25 long adds 0.02. Turning adds nothing, and the length test
    // also keeps the division from a zero length.
    member.progress_per_step =
        distance == 0.0f || member.action == battle::unit_action::kTurning || member.route_length <= 0.0f
            ? 0.0f
            : distance / member.route_length;
    animation.speed_factor = std::min(animation.speed_factor * kSpeedLevelGrowth, animation.speed_ceiling);
    look_ahead(member);
    // Looking ahead may have ended the route.
    if (member.path == nullptr) {
        return;
    }
    // Added only after the look ahead, so a route ended there gets no further progress.
    member.route_progress += member.progress_per_step;
    if (member.route_progress > 1.0f) {
        member.route_progress = 1.0f;
    } else if (frameChanged || member.is_vehicle()) {
        // Infantry is placed only when the animation frame changes, but progress grows on each
        // step, so the next placement makes up the ground in between.
        engine::Vector3 position{};
        engine::Vector3 tangent{};
        engine::SplineFindPosition(member.path, engine::SplinePathUniform, member.route_progress, &position, &tangent);
        if (member.route_progress < 1.0f) {
            float heading = member.heading;
            if (!holds_heading(member)) {
                // On a reversed route the unit faces against its travel, half a turn from the
                // curve's tangent.
                heading = HeadingOf(tangent) + (member.route_direction < 0 ? kPi : 0.0f);
            }
            place(member, position, heading);
            return;
        }
    }
    if (member.route_progress >= 1.0f) {
        // Progress is exactly 1 by now, having been capped above, so this returns it to 0.
        member.route_progress -= 1.0f;
        if (animation.ground_speed > 0.0f) {
            place(member, member.position, member.heading);
            restart_orders(member);
        }
    }
}

void UnitMovement::advance_off_route(battle::soldier& member, float distance) {
    const bool turning = member.action == battle::unit_action::kTurning;
    if (flat_distance(member.position, member.move_target) >= kArrived || turning) {
        const engine::Vector3 forward = ForwardOf(member.heading);
        const engine::Vector3 candidate{member.position.x + forward.x * distance, member.position.y,
                                        member.position.z + forward.z * distance};
        // Off a route, only the two vehicle kinds shift position, and only while turning.
        if (!turning || (member.kind != kTrackedVehicle && member.kind != kVehicle) || !has_grid()) {
            return;
        }
        const engine::Vector3& origin = grids_.cells.transform.origin;
        const float low = kEdgeCells * grid_transform::kCellSize;
        // With 100 columns the unit may stand between cells 4 and 96, on both axes. Outside that
        // band it keeps its old position.
        const float high = (static_cast<float>(grids_.cells.cols) - kEdgeCells) * grid_transform::kCellSize;
        const float x = candidate.x - origin.x;
        const float z = candidate.z - origin.z;
        if (x >= low && x <= high && z >= low && z <= high) {
            place(member, candidate, member.heading);
        }
        return;
    }
    // Within 0.8 units of the target, his orders resume only once his animation covers no ground.
    if (member.animation.ground_speed == 0.0f) {
        restart_orders(member);
    }
}

} // namespace combat
