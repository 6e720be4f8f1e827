#include "battle/records/SoldierConduct.h"

#include "battle/records/Soldier.h"
#include "engine/world/toolkits/Spline.h"

#include "tests/battle/records/support/RecordingSoldierConduct.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace battletest {
namespace {

using battle::soldier;

constexpr float kPi = std::numbers::pi_v<float>;

// Route curves are the engine's splines.
class SoldierRouteTest : public enginetest::EngineTest {
protected:
    // A fatal failure here makes the test body be skipped, so no spline is created on an engine
    // that did not start.
    void SetUp() override { ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(engine::SplinePluginAttach)); }
};

TEST(SoldierConductTest, StandInTurnsAtOnceTowardThePointWithHeadingZeroFacingMinusZ) {
    struct Case {
        engine::Vector3 point;
        float heading;
        std::int32_t octant;
    };
    // Headings grow from -z round through +x and stay within one turn, so a point at -x gives 1.5
    // pi and not -pi/2. An octant is an eighth of a turn: 1.5 pi / (pi / 4) = 6.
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
    // 5 pi lies two whole turns above pi, so taking off a single turn would not be enough.
    battle::conduct().place(member, member.position, 5.0f * kPi);
    EXPECT_NEAR(member.heading, kPi, 1e-5f);
}

TEST_F(SoldierRouteTest, StandInStopDropsTheRouteAndKeepsOnlyTheIdleAction) {
    soldier member;
    member.position = {4.0f, 0.0f, 6.0f};
    member.waypoint_count = 3;
    member.queue_action(21, battle::kNone, 0, 0);
    // Without a route only the waypoints go.
    EXPECT_TRUE(battle::conduct().stop_moving(member));
    EXPECT_EQ(member.waypoint_count, 0);
    EXPECT_EQ(member.pending_actions[0].type, 21);

    const engine::Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}};
    member.path = engine::SplineCreate(4, engine::SplineTypeOpen, points);
    ASSERT_NE(member.path, nullptr);
    member.route = {{1, 1, 4}, {2, 1, -1}, {}};
    member.route_count = 1;
    EXPECT_TRUE(battle::conduct().stop_moving(member));
    EXPECT_EQ(member.path, nullptr);
    EXPECT_TRUE(member.route.empty());
    EXPECT_EQ(member.route_count, 0);
    // The queued 21 has given way to a single idle, and the destination falls back to where he
    // stands, x = 4.
    EXPECT_EQ(member.pending_actions[0].type, 1);
    EXPECT_EQ(member.pending_actions[1].type, battle::kNone);
    EXPECT_FLOAT_EQ(member.destination.x, 4.0f);
}

TEST_F(SoldierRouteTest, StandInReversesOnlyAKindTwoVehicleOnAShortRouteWithTheTarget120DegreesOff) {
    const engine::Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}};
    struct Case {
        std::int32_t kind;
        float degreesOff;
        float length;
        bool reverses;
    };
    // The rows vary one condition at a time around the reversing case: an angle just under 120, a
    // length of 25, or another kind.
    const Case cases[] = {
        {2, 120.5f, 10.0f, true},  {2, 119.0f, 10.0f, false}, {2, 180.0f, 10.0f, true},
        {2, 180.0f, 25.0f, false}, {1, 180.0f, 10.0f, false}, {0, 180.0f, 10.0f, false},
    };
    for (const Case& c : cases) {
        soldier unit;
        unit.kind = c.kind;
        unit.path = engine::SplineCreate(4, engine::SplineTypeOpen, points);
        // The length is set by hand, since every row uses the same short curve.
        unit.route_length = c.length;
        // Facing -z; the target lies the given angle round toward +x.
        const float angle = c.degreesOff * kPi / 180.0f;
        unit.move_target = {10.0f * std::sin(angle), 0.0f, -10.0f * std::cos(angle)};
        EXPECT_EQ(battle::conduct().should_reverse(unit), c.reverses) << c.kind << " " << c.degreesOff;
    }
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
    // The log keeps the order of the calls. In it 3 is the soldier's index and -1 is
    // battle::kNone. The recorder also passes the queued action on to his real list, as the next
    // check shows.
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"turn 3 mode 21", "sees 3 point", "queue 3 21 -1 0"}));
    EXPECT_EQ(member.pending_actions[0].type, 21);
}

} // namespace
} // namespace battletest
