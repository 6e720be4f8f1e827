/*
 * Checks how a soldier's route ends and when he backs along one: a full stop, a stop that queues
 * the next move, and the test that picks reversing. Each test lays an open map through the
 * fixture, adds a soldier by kind, side and cell, sets his fields directly and then calls the
 * function under test. Results are read from his route fields, his action queue and the infantry
 * marks on the occupancy grid.
 */
#include "combat/SoldierPaths.h"

#include "battle/records/Soldier.h"
#include "combat/OccupancyGrid.h"
#include "engine/world/toolkits/Spline.h"
#include "tests/combat/MovementFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace combat::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool Marked(const OccupancyGrid& occupancy, std::int32_t cell) {
    return (occupancy.Cell(cell).flags & OccupancyGrid::kInfantryMark) != 0;
}

TEST_F(MovementTest, StoppingDropsTheRouteAndKeepsOnlyTheIdleActionWithHisMarkWhereHeStands) {
    UseMap(OpenMap(12));
    battle::soldier& unit = Add(0, 0, 3, 3);
    // The waypoint count is set while he has no path, so this first stop must leave the queued 21
    // alone.
    unit.waypoint_count = 3;
    unit.queue_action(21, battle::kNone, 0, 0);
    // Without a route only the waypoints go.
    EXPECT_TRUE(stop_moving(unit));
    EXPECT_EQ(unit.waypoint_count, 0);
    EXPECT_EQ(unit.pending_actions[0].type, 21);

    unit.clear_actions();
    movement.move_towards(unit, unit.position, Centre(8, 3));
    ASSERT_NE(unit.path, nullptr);
    // The move marks the goal cell while he still stands on (3, 3), so the stop has to take that
    // mark back and leave one under him.
    ASSERT_TRUE(Marked(grids.occupancy, Index(8, 3)));
    EXPECT_TRUE(stop_moving(unit));
    EXPECT_EQ(unit.path, nullptr);
    EXPECT_TRUE(unit.route.empty());
    EXPECT_EQ(unit.route_count, 0);
    EXPECT_EQ(unit.pending_actions[0].type, 1);
    EXPECT_EQ(unit.pending_actions[1].type, battle::kNone);
    EXPECT_FLOAT_EQ(unit.destination.x, unit.position.x);
    EXPECT_FLOAT_EQ(unit.move_target.z, unit.position.z);
    EXPECT_FALSE(Marked(grids.occupancy, Index(8, 3)));
    EXPECT_TRUE(Marked(grids.occupancy, Index(3, 3)));
}

TEST_F(MovementTest, StoppingToWaitQueuesTheMoveOnAfterThreeSeconds) {
    UseMap(OpenMap(8));
    battle::soldier& unit = Add(0, 0, 3, 3);
    unit.action = 21;
    unit.queue_action(5, battle::kNone, 0, 0);
    EXPECT_TRUE(stop_and_wait(unit));
    EXPECT_EQ(unit.action, 1);
    // The move on takes the place of the idle entry queued before it.
    EXPECT_EQ(unit.pending_actions[0].type, 21);
    EXPECT_EQ(unit.pending_actions[0].value, 3000);
    EXPECT_EQ(unit.pending_actions[1].type, battle::kNone);
}

TEST_F(MovementTest, OnlyAVehicleOnAShortRouteWithItsTargetOver120DegreesOffBacksUp) {
    UseMap(OpenMap(8));
    const engine::Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}};
    struct Case {
        std::int32_t kind;
        float degreesOff;
        float length;
        std::uint8_t subdivided;
        bool reverses;
    };
    // A length of 25 rules reversing out unless the route is subdivided, and kinds 0 and 1 do not
    // reverse even with the target straight behind.
    const Case cases[] = {
        {2, 120.5f, 10.0f, 0, true},  {2, 119.0f, 10.0f, 0, false}, {2, 180.0f, 10.0f, 0, true},
        {2, 180.0f, 25.0f, 0, false}, {2, 180.0f, 25.0f, 1, true},  {1, 180.0f, 10.0f, 0, false},
        {0, 180.0f, 10.0f, 0, false},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Add(c.kind, 0, 3, 3);
        unit.heading = 0.0f;
        unit.route_length = c.length;
        unit.route_subdivided = c.subdivided;
        // Facing -z; the target lies the given angle round toward +x.
        const float angle = c.degreesOff * kPi / 180.0f;
        // At 120.5 degrees the sine is about 0.86 and the cosine about -0.51, so the target lies
        // 8.6 units toward +x and 5.1 toward +z, behind a unit facing -z.
        unit.move_target = {unit.position.x + 10.0f * std::sin(angle), 0.0f, unit.position.z - 10.0f * std::cos(angle)};
        EXPECT_FALSE(should_reverse(unit)) << "no route, nothing to back along";
        unit.path = engine::SplineCreate(4, engine::SplineTypeOpen, points);
        EXPECT_EQ(should_reverse(unit), c.reverses) << c.kind << " " << c.degreesOff << " " << c.length;
        clear_path(unit);
    }
}

} // namespace
} // namespace combat::test
