/*
 * Turns units and vehicle hulls on the spot and spins wheels, one time step per call, working with
 * headings in radians. turn_in_place and turn_hull split the work by unit kind and both move the
 * heading through step_heading. The hull turn leaves its step in the record, where the turret and
 * mount traverse add it to their own, so it has to run before them. Hull turns and wheel spin are
 * computed from the rates and width that take_motion_columns copies, so those must be filled
 * first.
 */
#include "combat/VehicleMotion.h"

#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "combat/GridRules.h"
#include "combat/VehicleAngles.h"
#include "engine/core/math/Angles.h"

#include <algorithm>
#include <cmath>

namespace combat {
namespace {

constexpr std::int32_t kTurningInPlace = 4;
// Radians per second, about 12.9 degrees, so a quarter turn takes a kind-1 unit roughly 7 seconds.
constexpr float kKindOneTurnRate = 0.22439769f;
constexpr float kWheelLimit = 359.0f;

bool has_route(const battle::soldier& unit) {
    return unit.path != nullptr;
}

// Turns the unit's heading one step in its turn direction and answers whether that passed the target heading:
// the target's side, judged the shorter way round, changed (a unit already on its target has passed it).
bool step_heading(battle::soldier& unit, float step) {
    // The step is not shortened near the target; a change of sign in the gap reveals the overshoot
    // instead. With a gap of 0.05 and an increasing step of 0.1 the new gap is -0.05, so the
    // heading snaps onto the target.
    const float before = HeadingGap(unit.heading, unit.target_heading);
    unit.heading = WrapHeading(unit.heading + (unit.turn_decreasing != 0 ? -step : step));
    const float after = HeadingGap(unit.heading, unit.target_heading);
    if (before == 0.0f || (before > 0.0f) != (after > 0.0f)) {
        unit.heading = unit.target_heading;
        return true;
    }
    return false;
}

} // namespace

float movement_mode_factor(std::int32_t mode) {
    switch (mode) {
        case 3:
            return 0.1f;
        case 4:
            return 0.4f;
        case 5:
            return 0.95f;
        default:
            return 1.0f;
    }
}

float speed_factor(const battle::team_record& record, float& value) {
    const float factor = movement_mode_factor(record.movement_mode);
    value *= factor;
    return factor;
}

void take_motion_columns(battle::team_record& record) {
    record.base_speed = record.vehicle.GetFloat(vehicle_column::kBaseSpeed);
    record.current_speed = record.base_speed;
    record.hull_turn_rate = record.vehicle.GetFloat(vehicle_column::kHullTurnRate);
    record.turret_turn_rate = record.vehicle.GetFloat(vehicle_column::kTurretRate);
    record.hull_width = record.vehicle.GetFloat(vehicle_column::kHullWidth);
    // The float is clamped before the cast because converting a value that does not fit the
    // integer is undefined. A column of 2.7 gives class 2, a negative one class 0.
    const float mobility = record.vehicle.GetFloat(vehicle_column::kMobilityClass);
    // A broken column must not index past the element table's class slots.
    record.mobility_type =
        std::isfinite(mobility)
            ? std::clamp(static_cast<std::int32_t>(std::clamp(mobility, 0.0f, 4.0f)), 0, kMobilityClasses - 1)
            : 0;
}

void turn_in_place(battle::soldier& unit, float seconds, std::int32_t frameCount, bool blending) {
    if (unit.kind == 2 || unit.riding != 0 || blending || unit.action != kTurningInPlace) {
        return;
    }
    // Except for kind 1, more frames mean a slower turn: 30 frames give 15 / 30 * pi, about 1.57
    // radians or 90 degrees per second, and 60 frames half that.
    battle::UnitAnimationRecord& animation = unit.animation;
    // A record without frames turns as one of a single frame rather than dividing by zero.
    const float step = unit.kind == 1 ? kKindOneTurnRate * seconds
                                      : 15.0f / static_cast<float>(std::max(frameCount, 1)) * seconds * kPi;
    // spin_wheels reads step_factor when the unit turns without a route, so these wheels spin
    // while it is 1 and stop once the target heading is reached.
    if (unit.kind == 1) {
        animation.ground_speed = 1.0f;
        animation.step_factor = 1.0f;
    }
    if (step_heading(unit, step)) {
        animation.ground_speed = 0.0f;
        animation.step_factor = 0.0f;
    }
}

void turn_hull(battle::soldier& unit, battle::team_record& record, float seconds) {
    if (unit.kind != 2) {
        return;
    }
    // Left uncleared, the old step would still be added to the turret and mount steps after the
    // hull had stopped turning.
    if (unit.action != kTurningInPlace) {
        record.last_hull_turn_step = 0.0f;
        return;
    }
    battle::UnitAnimationRecord& animation = unit.animation;
    animation.ground_speed = 1.0f;
    float rate = record.hull_turn_rate;
    if (has_route(unit)) {
        speed_factor(record, rate);
        speed_factor(record, animation.ground_speed);
    }
    // The table rate is in degrees per second: 30 at a mode factor of 0.4 over 0.1 seconds is 1.2
    // degrees, kept as about 0.021 radians. The stored step carries no sign for the turn
    // direction.
    float step = seconds * rate * engine::kRadiansPerDegree;
    if (step_heading(unit, step)) {
        step = 0.0f;
    }
    record.last_hull_turn_step = step;
}

void spin_wheels(battle::soldier& unit, battle::team_record& record, float distance, float seconds) {
    // The frames take the angles left by the previous call, so what is added below shows one step
    // later.
    for (const battle::VehicleWheel& wheel : record.wheels) {
        SetFrameAngle(wheel.frame, wheel.angle);
    }
    if (unit.action == kTurningInPlace && record.hull_turn_rate != 0.0f) {
        const std::int32_t turningSide = unit.turn_decreasing != 0 ? 2 : 1;
        // This is the arc a point on the hull's side covers, with the hull width as the circle's
        // diameter: 36 degrees per second for 0.5 seconds at width 4 and full speed is 0.05 * 4 *
        // pi, about 0.63.
        const float travel = record.hull_turn_rate * movement_mode_factor(record.movement_mode) * (1.0f / 360.0f) *
                             seconds * record.hull_width * kPi;
        const float spinFactor = unit.kind == 1 ? 20.0f : 100.0f;
        for (battle::VehicleWheel& wheel : record.wheels) {
            // Unused entries have no size and never turn.
            if (wheel.size <= 0.0f) {
                continue;
            }
            const float turn =
                has_route(unit) ? travel / wheel.size * 360.0f : unit.animation.step_factor / wheel.size * spinFactor;
            // Wheels on the turning side roll forward. Those on the other side roll backward for
            // kind 1 and stand still for other kinds.
            if (wheel.side == turningSide) {
                wheel.angle += turn;
            } else if (unit.kind == 1) {
                wheel.angle -= turn;
            }
            if (std::fabs(wheel.angle) >= kWheelLimit) {
                wheel.angle = 0.0f;
            }
        }
        return;
    }
    if (distance == 0.0f) {
        return;
    }
    for (battle::VehicleWheel& wheel : record.wheels) {
        if (wheel.size <= 0.0f) {
            continue;
        }
        // The size acts as the wheel's circumference: a distance of 0.5 on a size of 2 adds 90
        // degrees.
        wheel.angle += distance / wheel.size * 360.0f;
        // Folding by 359 keeps a wheel rolling backwards inside the range as well.
        if (std::fabs(wheel.angle) >= kWheelLimit) {
            wheel.angle = std::fmod(wheel.angle, kWheelLimit);
        }
    }
}

} // namespace combat
