#include "battle/SoldierConduct.h"

#include "battle/Soldier.h"

#include "tests/battle/support/RecordingSoldierConduct.h"

#include <gtest/gtest.h>

#include <numbers>

namespace battletest {
namespace {

using battle::soldier;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(SoldierConductTest, StandInTurnsAtOnceTowardThePointWithHeadingZeroFacingMinusZ) {
    struct Case {
        engine::Vector3 point;
        float heading;
        std::int32_t octant;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, -5.0f}, 0.0f, 0},
        {{5.0f, 0.0f, 0.0f}, kPi / 2.0f, 2},
        {{0.0f, 0.0f, 5.0f}, kPi, 4},
        {{-5.0f, 0.0f, 0.0f}, 1.5f * kPi, 6},
    };
    for (const Case& c : cases) {
        soldier member;
        EXPECT_EQ(battle::conduct().turn_towards(member, c.point, 0), 0);
        EXPECT_NEAR(member.heading, c.heading, 1e-5f);
        EXPECT_EQ(member.octant, c.octant);
        EXPECT_FLOAT_EQ(member.target_heading, member.heading);
    }
}

TEST(SoldierConductTest, StandInPlacingFoldsTheHeadingIntoOneTurn) {
    soldier member;
    battle::conduct().place(member, {1.0f, 2.0f, 3.0f}, -kPi / 2.0f);
    EXPECT_NEAR(member.heading, 1.5f * kPi, 1e-5f);
    EXPECT_FLOAT_EQ(member.position.z, 3.0f);
    battle::conduct().place(member, member.position, 5.0f * kPi);
    EXPECT_NEAR(member.heading, kPi, 1e-5f);
}

TEST(SoldierConductTest, StandInStopKeepsOnlyTheIdleActionAndTheDestinationWhereHeStands) {
    soldier member;
    member.position = {4.0f, 0.0f, 6.0f};
    member.waypoint_count = 3;
    member.queue_action(21, battle::kNone, 0, 0);
    EXPECT_TRUE(battle::conduct().stop_moving(member));
    EXPECT_EQ(member.pending_actions[0].type, 1);
    EXPECT_EQ(member.pending_actions[1].type, battle::kNone);
    EXPECT_EQ(member.waypoint_count, 0);
    EXPECT_FLOAT_EQ(member.destination.x, 4.0f);
}

TEST(SoldierConductTest, RecordingDoubleWritesEveryCallAndGivesTheTestsAnswers) {
    RecordingSoldierConduct recording;
    recording.turnTime = 700;
    recording.seesPoints = true;
    soldier member;
    member.identity.soldier_index = 3;
    EXPECT_EQ(battle::conduct().turn_towards(member, {1.0f, 0.0f, 0.0f}, 21), 700);
    EXPECT_TRUE(battle::conduct().can_see_point(member, {}));
    battle::conduct().queue_action(member, 21, battle::kNone, 0, 0);
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"turn 3 mode 21", "sees 3 point", "queue 3 21 -1 0"}));
    EXPECT_EQ(member.pending_actions[0].type, 21);
}

} // namespace
} // namespace battletest
