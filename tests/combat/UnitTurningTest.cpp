/*
 * Checks the turning of units towards a point and the test for a clear line in a given posture.
 * turn_towards sets the target heading, queues the turn and returns its time in milliseconds, or
 * returns 0 when the turn is made at once, ignored or not possible. The cases therefore read the
 * time together with the queue and the heading, as 0 alone does not say which of these happened.
 * The line test works on the cell grid and its element table, which is swapped for a changed copy
 * and put back at the end.
 */
#include "combat/UnitTurning.h"
#include "battle/records/TeamRecord.h"
#include "combat/GridRules.h"
#include "tests/combat/MovementFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace combat::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A point 10 units off at the given heading.
engine::Vector3 Toward(const battle::soldier& unit, float heading) {
    // Heading 0 looks along -z and kPi / 2 along +x, so sine goes with x and the cosine is
    // subtracted from z.
    return {unit.position.x + 10.0f * std::sin(heading), unit.position.y, unit.position.z - 10.0f * std::cos(heading)};
}

// Flattens the queue up to its first empty slot. An action gives its type and a request, which has
// type -1, its animation, so a vehicle's turn reads as {4, 208}.
std::vector<std::int32_t> Queued(const battle::soldier& unit) {
    std::vector<std::int32_t> entries;
    for (const battle::PendingAction& entry : unit.pending_actions) {
        if (entry.type == -1 && entry.animation == -1) {
            break;
        }
        entries.push_back(entry.type != -1 ? entry.type : entry.animation);
    }
    return entries;
}

TEST_F(MovementTest, TurnTimesFollowKindPostureAndTheShorterWay) {
    UseMap(OpenMap(8));
    struct Case {
        const char* name;
        std::int32_t kind, modelSet, posture, mode;
        float to;
        std::int32_t time;
        std::vector<std::int32_t> queued;
        // The heading afterwards, when he turned at once.
        float turnedTo;
    };
    // Marks the cases with no turn at once. The headings in the table are all positive, so -1
    // cannot be taken for one.
    const float none = -1.0f;
    // Times traced: from heading 0, 1.5 * kPi is turned as a quarter the other way. The gun's 0.02
    // is about 0.0064 of a half turn, under its limit of 0.01, and the tank's 0.01 is about 0.57
    // degrees. The tank needs 3000 for 90 degrees, which is 30 degrees a second.
    const Case cases[] = {
        {"a small turn is made at once", 0, 0, 2, 0, 0.2f, 0, {}, 0.2f},
        {"three quarters round is a quarter the other way", 0, 0, 2, 0, 1.5f * kPi, 800, {4}, none},
        {"120 degrees prone", 0, 0, 0, 0, 2.0f * kPi / 3.0f, 966, {4}, none},
        {"mounted has no turn animation", 0, 0, 3, 0, 2.0f * kPi / 3.0f, 300, {4}, none},
        {"a heavy weapon crew turns at once", 0, 12, 1, 0, 2.0f, 0, {}, 2.0f},
        {"a mortar crew turns at once", 0, 9, 1, 0, 2.0f, 0, {}, 2.0f},
        {"unless asked to turn as a mover", 0, 9, 2, 21, 2.0f * kPi / 3.0f, 966, {4}, none},
        {"a gun by its animation's turn time", 1, 0, 0, 0, 0.5f * kPi, 1000, {4, 208}, none},
        {"a gun ignores a hundredth of a half turn", 1, 0, 0, 0, 0.02f, 0, {}, none},
        {"a tank by its hull rate", 2, 0, 0, 0, 0.5f * kPi, 3000, {4, 208}, none},
        {"a tank ignores less than a degree", 2, 0, 0, 0, 0.01f, 0, {}, none},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Add(c.kind, 0, 3, 3);
        unit.model_set = c.modelSet;
        unit.animation.posture = c.posture;
        // For a gun this is the time of a half turn in seconds, so the quarter turn in the table
        // takes 1000 milliseconds. The other kinds do not follow it.
        unit.animation.turn_time = 2.0f;
        const std::int32_t time = turn_towards(unit, Toward(unit, c.to), c.mode);
        EXPECT_NEAR(time, c.time, 1) << c.name;
        // The target heading is stored even when the turn is too small to be made.
        EXPECT_NEAR(unit.target_heading, c.to, 1e-4f) << c.name;
        EXPECT_EQ(Queued(unit), c.queued) << c.name;
        EXPECT_NEAR(unit.heading, c.turnedTo == none ? 0.0f : c.turnedTo, 1e-4f) << c.name;
        if (!c.queued.empty()) {
            EXPECT_EQ(unit.turn_decreasing, c.to > kPi ? 1 : 0) << c.name;
            // A vehicle's second entry carries the time of the whole turn. A foot soldier has no
            // second entry, and the empty slot holds 0.
            EXPECT_EQ(unit.pending_actions[1].value, c.queued.size() > 1 ? time : 0) << c.name;
        }
    }
}

TEST_F(MovementTest, AVehicleThatCannotTurnQueuesNothing) {
    UseMap(OpenMap(8));
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing; each one breaks a
        // single condition on an otherwise working tank.
        void (*disable)(battle::soldier&, battle::team_record&);
    };
    const Case cases[] = {
        {"out of action", [](battle::soldier& unit, battle::team_record&) { unit.status = 3; }},
        {"immobilised", [](battle::soldier&, battle::team_record& record) { record.immobilized = 1; }},
        {"destroyed", [](battle::soldier&, battle::team_record& record) { record.destroyed = 1; }},
        {"a hull that does not turn", [](battle::soldier&, battle::team_record& record) { record.hull_turn_rate = 0; }},
    };
    for (const Case& c : cases) {
        battle::soldier& tank = Add(2, 0, 3, 3);
        c.disable(tank, RecordOf(tank));
        // 2.0 radians is far above the angle a tank ignores, so the 0 can come only from the
        // condition just set. With a hull rate of 0 the time would otherwise be a division by
        // zero.
        EXPECT_EQ(turn_towards(tank, Toward(tank, 2.0f), 0), 0) << c.name;
        EXPECT_TRUE(Queued(tank).empty()) << c.name;
    }
}

// The tables' rates are a file's numbers: a turn no int of milliseconds can time takes as long as one reaches.
TEST_F(MovementTest, ATurnTooSlowForAnIntTakesAsLongAsOneReaches) {
    UseMap(OpenMap(8));
    constexpr std::int32_t kLongest = std::numeric_limits<std::int32_t>::max();
    battle::soldier& tank = Add(2, 0, 3, 3);
    // About 115 degrees at this rate is far more milliseconds than an int holds. Converting such a
    // float is undefined in C++, so the limit has to be applied before the conversion.
    RecordOf(tank).hull_turn_rate = 1e-30f;
    EXPECT_EQ(turn_towards(tank, Toward(tank, 2.0f), 0), kLongest);
    // Infinity is tried as well, because it stays infinite through the arithmetic and must still
    // end at the longest time.
    for (const float seconds : {1e30f, std::numeric_limits<float>::infinity()}) {
        battle::soldier& gun = Add(1, 0, 5, 5);
        gun.animation.turn_time = seconds;
        EXPECT_EQ(turn_towards(gun, Toward(gun, 2.0f), 0), kLongest) << seconds;
    }
}

TEST_F(MovementTest, ATankQueuesOneTurnAtATimeAndMode100OnlyAimsItsTurret) {
    UseMap(OpenMap(8));
    battle::soldier& tank = Add(2, 0, 3, 3);
    EXPECT_GT(turn_towards(tank, Toward(tank, 1.0f), 0), 0);
    // The second order returns 0 and adds no entries, but it does move the target heading, so the
    // turn already queued ends at 2.0 instead of 1.0.
    EXPECT_EQ(turn_towards(tank, Toward(tank, 2.0f), 0), 0);
    EXPECT_EQ(Queued(tank), (std::vector<std::int32_t>{4, 208}));
    EXPECT_NEAR(tank.target_heading, 2.0f, 1e-4f);

    battle::soldier& turreted = Add(2, 0, 5, 5);
    battle::team_record& record = RecordOf(turreted);
    record.turret_present = 1;
    const engine::Vector3 point = Toward(turreted, 2.0f);
    // With a turret, mode 100 returns 0 and queues nothing: the aim angle and the point go to the
    // record and the hull keeps its heading.
    EXPECT_EQ(turn_towards(turreted, point, 100), 0);
    EXPECT_TRUE(Queued(turreted).empty());
    EXPECT_NEAR(record.turret_aim, 2.0f, 1e-4f);
    EXPECT_EQ(record.turret_aim_points[1].x, point.x);
    EXPECT_EQ(turreted.heading, 0.0f);

    // Modes 2 and 3 aim the mount of that number. The small-angle limit applies here too: 0.01 is
    // ignored and mount 3 stays at 0.
    turn_vehicle_towards(turreted, Toward(turreted, 1.0f), 2);
    EXPECT_NEAR(record.mount_aim[2], 1.0f, 1e-4f);
    turn_vehicle_towards(turreted, Toward(turreted, 0.01f), 3);
    EXPECT_EQ(record.mount_aim[3], 0.0f);
}

TEST_F(MovementTest, APostureLineStopsAtACellHeCannotPassInHisPosture) {
    UseMap({"........", "...h....", "........", "...#....", "........", "........", "........", "........"});
    // A copy, so that the change to hedges does not reach the elements shared by the other tests.
    RV_GameSystem::ElementDataBase elements = FixtureElements();
    // Hedges stop a man crawling.
    elements.records[kind::kHedge][element_slot::kFootPass] = 0;
    grids.cells.elements = &elements;
    battle::soldier& unit = Add(0, 0, 0, 0);
    struct Case {
        std::int32_t posture, x1, z1, x2, z2;
        bool clear;
    };
    // The hedge is at (1, 3) and the block at (3, 3), with x as the map's row. The line from (0,
    // 0) to (2, 6) crosses the hedge halfway, which posture 2 may pass and 0 may not. The block
    // stops the line from either end, (8, 0) is off the map, posture 3 is stopped where 2 gets
    // through, and a line of a single open cell is clear.
    const Case cases[] = {
        {2, 0, 0, 2, 6, true},  {0, 0, 0, 2, 6, false}, {2, 0, 3, 2, 3, true},
        {0, 0, 3, 2, 3, false}, {2, 2, 3, 5, 3, false}, {2, 5, 3, 2, 3, false},
        {2, 0, 0, 8, 0, false}, {3, 0, 3, 2, 3, false}, {1, 7, 7, 7, 7, true},
    };
    for (const Case& c : cases) {
        unit.animation.posture = c.posture;
        // The line's ends are passed in, so the unit supplies just its posture and can stay at (0,
        // 0).
        EXPECT_EQ(posture_line_clear(unit, grids.cells, c.x1, c.z1, c.x2, c.z2), c.clear)
            << c.posture << " (" << c.x1 << "," << c.z1 << ")-(" << c.x2 << "," << c.z2 << ")";
    }
    // The grid holds a pointer to the local copy, so it must go back to the shared elements before
    // the copy is destroyed.
    grids.cells.elements = &FixtureElements();
}

} // namespace
} // namespace combat::test
