/*
 * Checks how far a unit gets in one time step and how the cells ahead change its speed level. The
 * step tests order a real move, set the speeds by hand and compare step_distance with the formula
 * written out. The look-ahead tests lay a route by hand, set occupied bits in the cell words and
 * read the new speed factor after one call of look_ahead. The factor is set just before the call
 * under test, because it is both input and result.
 */
#include "combat/CellWord.h"
#include "combat/SoldierPaths.h"
#include "tests/combat/MovementFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace combat::test {
namespace {

// The time slice of each step_distance call; both distances and speed gains scale with it.
constexpr float kStep = 0.1f;

TEST_F(MovementTest, InfantryPaceIsItsAnimationsGroundSpeedScaledByTheFootSlotOfItsPosture) {
    UseMap(OpenMap(12));
    struct Case {
        std::int32_t posture;
        float groundSpeed, foot, scale;
    };
    // The fixture's open ground: foot values 27, 45 and 60.
    const Case cases[] = {{0, 0.203f, 27.0f, 2.5f}, {1, 0.962f, 45.0f, 1.48257f}, {2, 1.5f, 60.0f, 1.11111f}};
    // Posture 0 traced: 27 * 0.01 * 0.5 * 2.5 is a factor of 0.3375, and 0.203 * 0.3375 * 0.1
    // covers about 0.00685 units.
    for (const Case& c : cases) {
        battle::soldier& unit = Add(0, 0, 2, 2);
        unit.animation.posture = c.posture;
        Gait(unit, c.groundSpeed);
        movement.move_towards(unit, unit.position, Centre(8, 2));
        // Set after the order, so that whatever the order leaves in the factor has no part in the
        // result.
        unit.animation.speed_factor = 0.5f;
        const float factor = c.foot * 0.01f * 0.5f * c.scale;
        EXPECT_FLOAT_EQ(movement.step_distance(unit, kStep), c.groundSpeed * factor * kStep) << c.posture;
        EXPECT_FLOAT_EQ(unit.animation.step_factor, factor);
        clear_path(unit);
        Gait(unit, 0.0f);
        // Standing still: no ground covered, and the factor is 1.
        EXPECT_FLOAT_EQ(movement.step_distance(unit, kStep), 0.0f);
        EXPECT_FLOAT_EQ(unit.animation.step_factor, 1.0f);
    }
}

TEST_F(MovementTest, AVehicleSpeedsUpTowardItsModesSpeedAndDropsToItWhenFaster) {
    UseMap(OpenMap(16));
    struct Case {
        float current;
        std::int32_t mode;
        float expected;
    };
    // Open ground gives every mobility class 50: a factor of 0.5 at full speed level.
    const Case cases[] = {
        {0.0f, 6, 0.5f * 0.7083f * kStep}, {3.9f, 6, 3.9f + 0.5f * 0.7083f * kStep}, {5.0f, 6, 4.0f}, {2.0f, 4, 1.6f}};
    for (const Case& c : cases) {
        battle::soldier& unit = Add(2, 1, 4, 4);
        movement.move_towards(unit, unit.position, Centre(4, 12));
        ASSERT_NE(unit.path, nullptr);
        battle::team_record& record = RecordOf(unit);
        record.current_speed = c.current;
        record.movement_mode = c.mode;
        const float distance = movement.step_distance(unit, kStep);
        EXPECT_FLOAT_EQ(record.current_speed, c.expected);
        // The ground's 0.5 counts twice, once in the gain of speed and once in the distance, and
        // the distance uses the speed after the change. At 4.0 that is 4.0 * 0.5 * 0.1 = 0.2
        // units.
        EXPECT_FLOAT_EQ(distance, c.expected * 0.5f * kStep);
        EXPECT_FLOAT_EQ(unit.animation.ground_speed, 2.021f);
        // The animation is scaled to the ground really covered: 0.2 units against the 0.2021 its
        // own speed would give is a factor of about 0.99.
        EXPECT_FLOAT_EQ(unit.animation.step_factor, distance / (2.021f * kStep));
    }
}

// A hand-made route along +x from (2, 5): his cell, then the next cells.
void RouteAlongX(battle::soldier& unit, std::int32_t cells) {
    unit.route.clear();
    // Runs up to and including cells, as a route of 4 steps has 5 cells: (2, 5) to (6, 5). Code 4
    // is the step to x + 1, and the last cell gets -1.
    for (std::int32_t k = 0; k <= cells; ++k) {
        unit.route.push_back({2 + k, 5, k < cells ? 4 : -1});
    }
    // The empty entry at the end mirrors what move_towards leaves there, which look_ahead has to
    // cope with.
    unit.route.push_back({});
    unit.route_count = cells;
    unit.route_position = 0;
}

TEST_F(MovementTest, TheSpeedLevelFollowsTheCellsAheadBetweenItsFloorAndItsCap) {
    UseMap(OpenMap(12));
    struct Case {
        bool nextTaken, afterTaken;
        float level, expected;
    };
    // A taken next cell costs a fifth, a taken cell after it a twentieth, and both together leave
    // 0.8 * 0.95 = 0.76. With both free the level rises, 0.5 to 0.55, but not above 1.0. From 0.21
    // the product would be about 0.16, so the floor of 0.2 holds.
    const Case cases[] = {
        {false, false, 0.5f, 0.55f}, {false, false, 1.0f, 1.0f}, {true, false, 1.0f, 0.8f},
        {true, true, 1.0f, 0.76f},   {false, true, 1.0f, 0.95f}, {true, true, 0.21f, 0.2f},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Add(0, 0, 2, 5);
        RouteAlongX(unit, 4);
        // Both bits are written in each case, set or cleared, because the cases share one map and
        // a bit left over would slow the next unit.
        Word(3, 5) = c.nextTaken ? Word(3, 5) | cell_word::kOccupied : Word(3, 5) & ~cell_word::kOccupied;
        Word(4, 5) = c.afterTaken ? Word(4, 5) | cell_word::kOccupied : Word(4, 5) & ~cell_word::kOccupied;
        unit.animation.speed_factor = c.level;
        movement.look_ahead(unit);
        EXPECT_FLOAT_EQ(unit.animation.speed_factor, c.expected) << c.nextTaken << c.afterTaken << c.level;
    }
}

TEST_F(MovementTest, AVehiclesFrontCellsOffTheMapCountAsFreeInsteadOfWrappingIntoTheNextLine) {
    UseMap(OpenMap(10));
    battle::soldier& unit = Add(2, 0, 5, 3);
    // Toward z - 1 along the map's edge line: the front of (5, 0) lies off the map.
    unit.route = {{5, 2, 2}, {5, 1, 2}, {5, 0, 2}, {5, 0, -1}, {}};
    unit.route_count = 3;
    // These are the cells a wrapped index would hit. Cells are numbered along z first, so on this
    // map of 10 the cell (4, -1) would come out as 4 * 10 - 1 = 39, which is (3, 9); likewise (5,
    // -1) and (6, -1) land on (4, 9) and (5, 9).
    for (const std::int32_t x : {3, 4, 5}) {
        Word(x, 9) |= cell_word::kOccupied;
    }
    unit.animation.speed_factor = 0.5f;
    movement.look_ahead(unit);
    EXPECT_FLOAT_EQ(unit.animation.speed_factor, 0.55f);

    struct Case {
        std::int32_t x, z;
        float expected;
    };
    // In front of the next cell (5, 1): x 4-6 of line z 0; of the one after, (5, 0) stepping to z + 1: line z 1.
    const Case cases[] = {{4, 0, 0.95f * 0.5f}, {5, 0, 0.95f * 0.5f}, {6, 1, 0.8f * 0.5f}, {7, 0, 0.55f}};
    for (const Case& c : cases) {
        unit.route = {{5, 2, 2}, {5, 1, 2}, {5, 0, 6}, {}};
        unit.route_count = 2;
        Word(c.x, c.z) |= cell_word::kOccupied;
        unit.animation.speed_factor = 0.5f;
        movement.look_ahead(unit);
        EXPECT_FLOAT_EQ(unit.animation.speed_factor, c.expected) << c.x;
        // Taken back so that each case sees a single occupied front cell.
        Word(c.x, c.z) &= ~cell_word::kOccupied;
    }
}

TEST_F(MovementTest, NearTheTargetTheCellsAheadStopAtTheTargetNotAtTheEntryLeftAsMade) {
    UseMap(OpenMap(10));
    battle::soldier& unit = Add(0, 0, 2, 5);
    RouteAlongX(unit, 1);
    // The entry after the target's holds cell (0, 0), which must not count as a cell ahead.
    Word(0, 0) |= cell_word::kOccupied;
    unit.animation.speed_factor = 0.5f;
    movement.look_ahead(unit);
    // Had the empty entry's cell (0, 0) been counted as the second one ahead, the level would have
    // dropped to 0.475 instead of rising.
    EXPECT_FLOAT_EQ(unit.animation.speed_factor, 0.55f);
}

TEST_F(MovementTest, AProneSoldierMeetingALargeObstacleCrouchesAndMovesOn) {
    auto map = OpenMap(12);
    // The map's first index is x and its second z, so this is cell (3, 5), the first one ahead on
    // the route.
    map[3][5] = 'O';
    UseMap(map);
    battle::soldier& unit = Add(0, 0, 2, 5);
    unit.animation.posture = 0;
    RouteAlongX(unit, 3);
    movement.look_ahead(unit);
    EXPECT_EQ(unit.animation.posture, 1);
    // The stance change as a request, then idle, which the move on replaces.
    const auto& queued = unit.pending_actions;
    // A request carries type -1 and is told from an empty slot by its animation, so a test on the
    // type alone would miss it.
    EXPECT_EQ((std::array{queued[0].type, queued[0].animation, queued[0].value}), (std::array{-1, 210, -750}));
    EXPECT_EQ((std::array{queued[1].type, queued[1].animation, queued[1].value}), (std::array{21, -1, 0}));
    EXPECT_EQ(queued[2].type, battle::kNone);
}

} // namespace
} // namespace combat::test
