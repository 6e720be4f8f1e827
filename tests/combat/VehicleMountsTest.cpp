/*
 * Tests the parts that move on a vehicle's hull: turret, weapon mounts, wheel frames and crew
 * figures. The hull's last step feeds the turret, and the steps of both feed the mounts, so the
 * values a test stores there are what earlier turns would have left. Headings are radians in the
 * world, while turret and mount angles are degrees from what carries them. The frames of turret
 * and wheels get the angle from before the step and so show a step one call later.
 */
#include "combat/VehicleMounts.h"
#include "combat/CrewFigures.h"
#include "combat/VehicleMotion.h"

#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "engine/core/frame/Frame.h"
#include "engine/world/atomic/Atomic.h"
#include "gamedata/TypeTables.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Rad(float degrees) {
    return degrees * kPi / 180.0f;
}

// The angle in degrees a frame was last set to about its z axis.
float FrameAngle(const engine::EngineFrame* frame) {
    // atan2 gives -180 to 180, so an angle kept within 0 to 360 has to be reduced before it is
    // compared with this.
    return std::atan2(frame->modelling.right.y, frame->modelling.right.x) * 180.0f / kPi;
}

class VehicleMountsTest : public enginetest::StartedEngineTest {
protected:
    void SetUp() override {
        // The base class goes first, since the engine has to be started before a frame is created.
        StartedEngineTest::SetUp();
        unit.kind = 2;
        unit.status = 1;
        unit.heading = 1.0f;
        record.turret_frame = engine::FrameCreate();
        record.turret_turn_rate = 20.0f;
    }
    void TearDown() override {
        // Null when a test has already destroyed the frame itself.
        if (record.turret_frame != nullptr) {
            engine::FrameDestroy(record.turret_frame);
        }
    }

    battle::soldier unit;
    battle::team_record record;
};

struct TurretCase {
    std::string name;
    std::int32_t status;
    float angle;
    float wanted;
    float hullStep;
    float expectedAngle;
    float expectedStep;
};

// A wanted heading of 2.0 lies 57.3 degrees ahead of the hull, so the turret goes from 0 to 10;
// 0.5 lies 28.6 degrees behind, so it goes to 350. A gap of 0.005 radians, about 0.3 degrees,
// counts as reached.
TEST_F(VehicleMountsTest, TurretTurnsTheShorterWayAndMakesUpForTheHull) {
    // 20 degrees per second over half a second: 10 degrees a step; the hull sits at 1 radian.
    const std::vector<TurretCase> cases = {
        {"turns toward a heading ahead", 1, 0.0f, 2.0f, 0.0f, 10.0f, 10.0f},
        {"turns back through zero", 1, 0.0f, 0.5f, 0.0f, 350.0f, -10.0f},
        {"wraps past 360", 1, 355.0f, 1.5f, 0.0f, 5.0f, 10.0f},
        {"adds the hull's turn", 1, 0.0f, 2.0f, 0.1f, 10.0f + 0.1f * 180.0f / kPi, 10.0f + 0.1f * 180.0f / kPi},
        {"close enough stays", 1, 0.0f, 1.005f, 0.0f, 0.0f, 0.0f},
        {"no wanted heading stays", 1, 30.0f, 0.0f, 0.0f, 30.0f, 0.0f},
        {"a crew out of action stays", 3, 30.0f, 2.0f, 0.0f, 30.0f, 7.0f},
    };
    for (const TurretCase& c : cases) {
        unit.status = c.status;
        record.turret_angle = c.angle;
        record.wanted_turret_heading = c.wanted;
        record.last_hull_turn_step = c.hullStep;
        // Where 7 survives, as for a crew out of action, the step was not touched. The rows that
        // merely stay put write 0.
        record.last_turret_step = 7.0f;
        combat::traverse_turret(unit, record, 0.5f);
        EXPECT_NEAR(record.turret_angle, c.expectedAngle, 1e-3f) << c.name;
        EXPECT_NEAR(record.last_turret_step, c.expectedStep, 1e-3f) << c.name;
        // The frame is turned against the sign of the angle: 355 is set as -355, which remainder
        // brings to 5.
        EXPECT_NEAR(FrameAngle(record.turret_frame), std::remainder(-c.angle, 360.0f), 1e-3f) << c.name;
        if (c.expectedStep != 0.0f && c.status < 3) {
            // The heading follows the step converted to radians.
            EXPECT_NEAR(record.turret_heading, std::fmod(1.0f + Rad(c.angle + c.expectedStep) + 2 * kPi, 2 * kPi),
                        1e-4f)
                << c.name;
        }
    }
}

TEST_F(VehicleMountsTest, TurretWithoutAFrameIsLeft) {
    engine::FrameDestroy(record.turret_frame);
    record.turret_frame = nullptr;
    record.wanted_turret_heading = 2.0f;
    combat::traverse_turret(unit, record, 0.5f);
    EXPECT_EQ(record.turret_angle, 0.0f);
}

// From the centre, limit bounds the positive side and arc the negative one, both in degrees.
struct MountCase {
    std::string name;
    std::int32_t arc;
    std::int32_t limit;
    std::int32_t centre;
    float angle;
    // Degrees from the hull heading.
    float wanted;
    float expectedAngle;
};

// The bound applies after the step: 25 plus 10 is 35, cut to 30. From -140 to 140 the shorter way
// is 80 degrees through 180, which a reach of 150 shuts off, so the mount goes the long way to
// -130. With the centre at 180, a target at 190 is just 10 degrees off.
TEST_F(VehicleMountsTest, MountsTurnWithinTheirArcs) {
    // 25 degrees per second over 0.4 seconds: 10 degrees a step.
    const std::vector<MountCase> cases = {
        {"all round turns the shorter way", 360, 0, 0, 0.0f, 90.0f, 10.0f},
        {"all round wraps below zero", 360, 0, 0, 0.0f, 270.0f, 350.0f},
        {"limited turns toward the target", 30, 30, 0, 0.0f, 20.0f, 10.0f},
        {"limited clamps at its limit", 30, 30, 0, 25.0f, 29.0f, 30.0f},
        {"limited clamps at minus its arc", 30, 30, 0, -25.0f, 331.0f, -30.0f},
        {"limited with its target behind stays", 30, 30, 0, 5.0f, 180.0f, 5.0f},
        {"a shorter way across the dead zone turns the long way", 150, 150, 0, -140.0f, 140.0f, -130.0f},
        {"the window follows the centre", 20, 20, 180, 0.0f, 190.0f, 10.0f},
    };
    for (const MountCase& c : cases) {
        record.mounts[0] = {};
        record.mounts[0].arc = c.arc;
        record.mounts[0].limit = c.limit;
        record.mounts[0].centre = c.centre;
        record.mounts[0].angle = c.angle;
        record.mounts[0].wanted_heading = std::fmod(1.0f + Rad(c.wanted), 2 * kPi);
        combat::traverse_mounts(unit, record, 0.4f);
        EXPECT_NEAR(record.mounts[0].angle, c.expectedAngle, 1e-3f) << c.name;
    }
}

// Mounts are handled by rising index, and one whose target lies outside its arc ends the pass.
// Mount 2 reaches 30 degrees and its target is at 90, so mounts 0 and 1 take their step and the
// rest stand still.
TEST_F(VehicleMountsTest, AMountWithItsTargetOutsideItsArcHoldsTheLaterMounts) {
    for (std::int32_t index = 0; index < battle::team_record::kTurnedMounts; ++index) {
        record.mounts[index].wanted_heading = 1.0f + Rad(90.0f);
    }
    record.mounts[2].arc = 30;
    record.mounts[2].limit = 30;
    combat::traverse_mounts(unit, record, 0.4f);
    EXPECT_FLOAT_EQ(record.mounts[0].angle, 10.0f);
    EXPECT_FLOAT_EQ(record.mounts[1].angle, 10.0f);
    for (std::int32_t index = 2; index < battle::team_record::kTurnedMounts; ++index) {
        EXPECT_EQ(record.mounts[index].angle, 0.0f) << index;
    }
}

// Mount 5 rides on the turret, and mount 4 is passed over. The target is 90 degrees from the
// turret, within the limit of 100; from the hull it would be about 205 and out of reach. The
// turret's step is subtracted, so -4 adds 4.
TEST_F(VehicleMountsTest, TurretMountsFollowTheTurretAndTheMainMountIsLeft) {
    record.turret_heading = 3.0f;
    record.last_turret_step = -4.0f;
    record.last_hull_turn_step = Rad(1.0f);
    for (const std::int32_t index : {4, 5}) {
        record.mounts[index].wanted_heading = 3.0f + Rad(90.0f);
        record.mounts[index].arc = 30;
        record.mounts[index].limit = 100;
    }
    record.mounts[1].frame = engine::FrameCreate();
    record.mounts[1].angle = 40.0f;
    combat::traverse_mounts(unit, record, 0.4f);
    EXPECT_EQ(record.mounts[4].angle, 0.0f);
    // Its own 10 degrees, the hull's 1 and the turret's 4, within a window measured from the turret.
    EXPECT_NEAR(record.mounts[5].angle, 15.0f, 1e-4f);
    EXPECT_NEAR(record.mounts[5].heading, 3.0f, 1e-6f);
    EXPECT_NEAR(FrameAngle(record.mounts[1].frame), -40.0f, 1e-3f);
    engine::FrameDestroy(record.mounts[1].frame);
}

// Arrival shows as wanted_heading falling to 0, while the angle stays put and takes no further
// step.
TEST_F(VehicleMountsTest, AMountOnItsWantedHeadingClearsIt) {
    record.mounts[0].angle = 1.0f;
    record.mounts[0].wanted_heading = 1.0f;
    combat::traverse_mounts(unit, record, 0.4f);
    EXPECT_EQ(record.mounts[0].wanted_heading, 0.0f);
    EXPECT_EQ(record.mounts[0].angle, 1.0f);
}

// A quarter unit on a wheel of size 1 is 90 degrees, so the record goes from 30 to 120 while the
// frame still shows 30. Unlike the turret's, this frame keeps the sign of the angle.
TEST_F(VehicleMountsTest, WheelFramesShowTheAngleBeforeTheStep) {
    record.wheels[0] = {1, 1.0f, engine::FrameCreate(), 30.0f};
    combat::spin_wheels(unit, record, 0.25f, 0.1f);
    EXPECT_NEAR(FrameAngle(record.wheels[0].frame), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(record.wheels[0].angle, 120.0f);
    engine::FrameDestroy(record.wheels[0].frame);
}

// Shown figures get flags 5 and hidden ones 1, which differ in the bit of value 4. Status 3 shows
// them even with closed hatches.
TEST(CrewFiguresTest, SeatStatesShowHideOrClearTheFigures) {
    struct Case {
        std::string name;
        std::int32_t kind;
        std::uint8_t visible;
        std::int32_t status;
        std::uint8_t hatchOpen;
        std::uint8_t destroyed;
        std::int32_t typeId;
        std::uint8_t expected;
    };
    // A marker that no update writes, so a figure left alone can be told from one cleared to 0.
    constexpr std::uint8_t kBefore = 0x80;
    for (const Case& c : std::vector<Case>{
             {"crew out of action shown", 2, 1, 3, 0, 0, 12001, 5},
             {"closed hatches hide", 2, 1, 1, 0, 0, 12001, 1},
             {"open hatches show", 2, 1, 1, 1, 0, 12001, 5},
             {"the type without crew figures is left", 2, 1, 3, 0, 0, 12018, kBefore},
             {"kind 1 destroyed clears", 1, 1, 1, 0, 1, 12001, 0},
             {"kind 1 in the fight is left", 1, 1, 1, 0, 0, 12001, kBefore},
             {"an unseen vehicle is left", 2, 0, 3, 0, 0, 12001, kBefore},
         }) {
        battle::soldier unit;
        battle::team_record record;
        engine::Atomic figure{};
        figure.object.flags = kBefore;
        record.crew_figures[3] = &figure;
        unit.kind = c.kind;
        unit.visible = c.visible;
        unit.status = c.status;
        record.hatch_open = c.hatchOpen;
        record.destroyed = c.destroyed;
        record.vehicle[RV_GameSystem::vehicle_slot::kId] = c.typeId;
        combat::update_crew_figures(unit, record);
        EXPECT_EQ(figure.object.flags, c.expected) << c.name;
    }
}

} // namespace
