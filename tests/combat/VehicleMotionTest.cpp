/*
 * Tests the arithmetic that moves and turns units, on plain records with no engine started.
 * Columns of the vehicle table become speeds and rates in the record; the hull then turns by its
 * rate and movement mode, and the wheels spin by the distance driven or by the turn. Unit headings
 * are radians, while the record's turn rates and the wheel angles are degrees. Each table row
 * builds a new unit and record, so nothing carries over from one row to the next.
 */
#include "combat/VehicleMotion.h"

#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "combat/GridRules.h"
#include "engine/world/toolkits/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::int32_t kTurning = 4;

// speed_factor does two things: it returns the factor and scales the value it is given in place.
// Mode 4 takes 20 to 8 and returns 0.4. A mode outside the table, even -1, leaves the value as it
// is.
TEST(VehicleMotionTest, MovementModesScaleByTheirFactorAndOthersMoveAtFullSpeed) {
    struct Case {
        std::int32_t mode;
        float factor;
    };
    for (const Case& c :
         std::vector<Case>{{3, 0.1f}, {4, 0.4f}, {5, 0.95f}, {6, 1.0f}, {0, 1.0f}, {2, 1.0f}, {7, 1.0f}, {-1, 1.0f}}) {
        battle::team_record record;
        record.movement_mode = c.mode;
        float value = 20.0f;
        EXPECT_FLOAT_EQ(combat::speed_factor(record, value), c.factor) << c.mode;
        EXPECT_FLOAT_EQ(value, 20.0f * c.factor) << c.mode;
    }
}

// The class loses its fraction and is held within 0 to 4, so 2.7 gives 2 and 9 gives 4. Infinity
// gives 0 and not 4: converting NaN or infinity to an integer is undefined in C++, so neither may
// reach a plain conversion.
TEST(VehicleMotionTest, MotionColumnsFillTheRecordAndKeepTheMobilityClassInRange) {
    struct Case {
        float mobility;
        std::int32_t expected;
    };
    for (const Case& c : std::vector<Case>{{2.7f, 2},
                                           {9.0f, 4},
                                           {-3.0f, 0},
                                           {std::numeric_limits<float>::quiet_NaN(), 0},
                                           {std::numeric_limits<float>::infinity(), 0}}) {
        battle::team_record record;
        record.vehicle.SetFloat(combat::vehicle_column::kBaseSpeed, 6.5f);
        record.vehicle.SetFloat(combat::vehicle_column::kHullTurnRate, 30.0f);
        record.vehicle.SetFloat(combat::vehicle_column::kTurretRate, 20.0f);
        record.vehicle.SetFloat(combat::vehicle_column::kHullWidth, 3.0f);
        record.vehicle.SetFloat(combat::vehicle_column::kMobilityClass, c.mobility);
        combat::take_motion_columns(record);
        EXPECT_EQ(record.base_speed, 6.5f);
        EXPECT_EQ(record.current_speed, 6.5f);
        EXPECT_EQ(record.hull_turn_rate, 30.0f);
        EXPECT_EQ(record.turret_turn_rate, 20.0f);
        EXPECT_EQ(record.hull_width, 3.0f);
        EXPECT_EQ(record.mobility_type, c.expected) << c.mobility;
    }
}

struct TurnCase {
    std::string name;
    std::int32_t kind;
    float heading;
    float target;
    bool decreasing;
    std::int32_t frameCount;
    float seconds;
    float expectedHeading;
    // The ground speed and step factor afterwards (both start at 0.5).
    float expectedSpeed;
};

TEST(VehicleMotionTest, TurningInPlaceStepsTowardTheTargetAndStopsOnItOncePassed) {
    const float infantryStep = 15.0f / 15.0f * 0.1f * kPi;
    const std::vector<TurnCase> cases = {
        {"a turn of exactly pi snaps on its first step", 0, 0.0f, kPi, true, 15, 0.1f, kPi, 0.0f},
        {"a turn of exactly pi the other way steps", 0, 0.0f, kPi, false, 15, 0.1f, infantryStep, 0.5f},
        {"no frames turn as one frame", 0, 0.0f, 3.0f, false, 0, 0.01f, 15.0f * 0.01f * kPi, 0.5f},
        {"negative frames turn as one frame", 0, 0.0f, 3.0f, false, -4, 0.01f, 15.0f * 0.01f * kPi, 0.5f},
        {"crossing zero downwards passes the target", 0, 0.1f, 6.2f, true, 1, 0.01f, 6.2f, 0.0f},
        {"crossing two pi wraps below it", 0, 6.2f, 1.0f, false, 1, 0.01f, 6.2f + 0.15f * kPi - 2.0f * kPi, 0.5f},
        {"already on target stops", 3, 1.0f, 1.0f, false, 15, 0.1f, 1.0f, 0.0f},
        {"kind 1 turns at its fixed rate at full speed", 1, 1.0f, 2.0f, false, 15, 0.5f, 1.0f + 0.22439769f * 0.5f,
         1.0f},
        {"kind 1 stops on passing", 1, 1.0f, 1.05f, false, 15, 0.5f, 1.05f, 0.0f},
    };
    for (const TurnCase& c : cases) {
        battle::soldier unit;
        unit.kind = c.kind;
        unit.action = kTurning;
        unit.heading = c.heading;
        unit.target_heading = c.target;
        unit.turn_decreasing = c.decreasing ? 1 : 0;
        // Starting at 0.5 tells the outcomes apart: 0 is a stop on the target, 1 is kind 1 turning
        // at full speed, and 0.5 is a speed left alone.
        unit.animation.ground_speed = 0.5f;
        unit.animation.step_factor = 0.5f;
        combat::turn_in_place(unit, c.seconds, c.frameCount, false);
        EXPECT_NEAR(unit.heading, c.expectedHeading, 1e-5f) << c.name;
        EXPECT_EQ(unit.animation.ground_speed, c.expectedSpeed) << c.name;
        EXPECT_EQ(unit.animation.step_factor, c.expectedSpeed) << c.name;
    }
}

// Each row breaks one condition for turning and keeps the others, so a failing row points to the
// check concerned.
TEST(VehicleMotionTest, TurningInPlaceLeavesUnitsItDoesNotTurn) {
    struct Case {
        std::string name;
        std::int32_t kind;
        std::int32_t riding;
        bool blending;
        std::int32_t action;
    };
    for (const Case& c : std::vector<Case>{{"kind 2 turns its hull", 2, 0, false, kTurning},
                                           {"riding", 0, 1, false, kTurning},
                                           {"blending bones", 0, 0, true, kTurning},
                                           {"not turning", 0, 0, false, 3}}) {
        battle::soldier unit;
        unit.kind = c.kind;
        unit.riding = c.riding;
        unit.action = c.action;
        unit.heading = 1.0f;
        unit.target_heading = 2.0f;
        combat::turn_in_place(unit, 0.1f, 15, c.blending);
        EXPECT_EQ(unit.heading, 1.0f) << c.name;
    }
}

// 30 degrees per second over 0.1 seconds is 0.0524 radians. With a route, mode 3 cuts this to
// 0.00524; without one the mode is ignored. In the last row 1.0524 is past the target, so the
// heading becomes 1.01 and the recorded step 0.
TEST(VehicleMotionTest, HullTurnsAtItsRateScaledByTheModeOnlyWithARoute) {
    engine::Spline route{};
    struct Case {
        std::string name;
        std::int32_t action;
        bool withRoute;
        float target;
        float expectedStep;
        float expectedHeading;
        float expectedSpeed;
    };
    const float fullStep = 0.1f * 30.0f * 0.017453292f;
    for (const Case& c : std::vector<Case>{
             {"not turning clears the step", 3, false, 2.0f, 0.0f, 1.0f, 0.25f},
             {"turning without a route", kTurning, false, 2.0f, fullStep, 1.0f + fullStep, 1.0f},
             {"turning with a route at mode 3", kTurning, true, 2.0f, fullStep * 0.1f, 1.0f + fullStep * 0.1f, 0.1f},
             {"passing the target stops", kTurning, false, 1.01f, 0.0f, 1.01f, 1.0f},
         }) {
        battle::soldier unit;
        battle::team_record record;
        unit.kind = 2;
        unit.action = c.action;
        unit.heading = 1.0f;
        unit.target_heading = c.target;
        unit.path = c.withRoute ? &route : nullptr;
        unit.animation.ground_speed = 0.25f;
        record.hull_turn_rate = 30.0f;
        record.movement_mode = 3;
        // A leftover that no row expects. The step must be rewritten even when the unit is not
        // turning, because the turret and the mounts add it to their own turn.
        record.last_hull_turn_step = 9.0f;
        combat::turn_hull(unit, record, 0.1f);
        unit.path = nullptr; // the soldier frees a route of his own
        EXPECT_NEAR(record.last_hull_turn_step, c.expectedStep, 1e-6f) << c.name;
        EXPECT_NEAR(unit.heading, c.expectedHeading, 1e-6f) << c.name;
        EXPECT_FLOAT_EQ(unit.animation.ground_speed, c.expectedSpeed) << c.name;
    }
}

struct WheelCase {
    std::string name;
    std::int32_t kind;
    std::int32_t action;
    bool decreasing;
    bool withRoute;
    float distance;
    float startAngle;
    // Wheels of side 1 and 2 afterwards.
    float side1;
    float side2;
};

// Driven angles fold by 359, not 360: 350 plus 30 is 380, which becomes 21. A turning hull resets
// instead: 310 plus 50 is 360, which becomes 0 and not 1. Kind 1 turns its two sides against each
// other by 10 degrees and ignores the distance of 5, which would have given 900.
TEST(VehicleMotionTest, WheelsSpinWithDistanceAndTurnsAndStayInRange) {
    engine::Spline route{};
    // Size 2: a distance of d turns a wheel by 180 d degrees; the routed turn travels 36 / 360 x 2 x pi units.
    const float routedTurn = 36.0f / 360.0f * 2.0f * kPi / 2.0f * 360.0f;
    const std::vector<WheelCase> cases = {
        {"a wheel at 359 while moving becomes 0", 2, 0, false, false, 1.0f / 180.0f, 358.0f, 0.0f, 0.0f},
        {"past 359 folds back", 2, 0, false, false, 30.0f / 180.0f, 350.0f, 21.0f, 21.0f},
        {"rolling backwards folds inside the range", 2, 0, false, false, -30.0f / 180.0f, -350.0f, -21.0f, -21.0f},
        {"standing still leaves the wheels", 2, 0, false, false, 0.0f, 10.0f, 10.0f, 10.0f},
        {"kind 1 turning drives side 1 and backs side 2", 1, kTurning, false, false, 5.0f, 0.0f, 10.0f, -10.0f},
        {"kind 1 turning the other way drives side 2", 1, kTurning, true, false, 5.0f, 0.0f, -10.0f, 10.0f},
        {"others turning drive one side only", 2, kTurning, false, false, 5.0f, 0.0f, 50.0f, 0.0f},
        {"a routed turn spins by the travel", 2, kTurning, false, true, 5.0f, 0.0f, routedTurn, 0.0f},
        {"a turn reaching 359 resets to 0", 2, kTurning, false, false, 0.0f, 310.0f, 0.0f, 310.0f},
    };
    for (const WheelCase& c : cases) {
        battle::soldier unit;
        battle::team_record record;
        unit.kind = c.kind;
        unit.action = c.action;
        unit.turn_decreasing = c.decreasing ? 1 : 0;
        unit.path = c.withRoute ? &route : nullptr;
        unit.animation.step_factor = 1.0f;
        record.hull_turn_rate = 36.0f;
        record.hull_width = 2.0f;
        // The values are side, size, frame and angle. With no frame to show it on, the angle must
        // still be kept up in the record.
        record.wheels[0] = {1, 2.0f, nullptr, c.startAngle};
        record.wheels[1] = {2, 2.0f, nullptr, c.startAngle};
        record.wheels[2] = {1, 0.0f, nullptr, 7.0f};
        combat::spin_wheels(unit, record, c.distance, 1.0f);
        unit.path = nullptr; // the soldier frees a route of his own
        EXPECT_NEAR(record.wheels[0].angle, c.side1, 1e-3f) << c.name;
        EXPECT_NEAR(record.wheels[1].angle, c.side2, 1e-3f) << c.name;
        // An unused entry has no size and never turns (nor becomes NaN).
        EXPECT_EQ(record.wheels[2].angle, 7.0f) << c.name;
    }
}

// With a turn rate, a hull turning without a route ignores the distance. Here the rate is left
// unset and the distance decides: 0.5 units on a wheel of size 1 is half a turn.
TEST(VehicleMotionTest, WithoutAHullTurnRateATurningVehicleSpinsByDistance) {
    battle::soldier unit;
    battle::team_record record;
    unit.kind = 2;
    unit.action = kTurning;
    record.wheels[0] = {1, 1.0f, nullptr, 0.0f};
    combat::spin_wheels(unit, record, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(record.wheels[0].angle, 180.0f);
}

} // namespace
