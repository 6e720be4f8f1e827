/*
 * Drives move_towards and start_move on small text maps and checks what each order leaves behind.
 * A route shows up in three places that must agree: the curve's control points, the list of route
 * entries with their direction codes, and the marks in the occupancy grid. The helpers turn a step
 * into its code and a curve into a plain list of points, so the tests can work out the expected
 * values themselves. Units added in a loop share one map, so the route loops take path, target
 * mark and occupied cell away before the next unit is added.
 */
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "combat/CellWord.h"
#include "combat/OccupancyGrid.h"
#include "combat/SoldierPaths.h"
#include "engine/world/toolkits/Spline.h"
#include "platform/crt/CrtRandom.h"
#include "tests/battle/records/support/QueuedActions.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace combat::test {
namespace {

// The code is the step's place in the table, which goes round the eight neighbours from -x: (0,
// -1) gives 2, (1, 0) gives 4, (0, 1) gives 6. A pair that is no single step, such as (2, 0) or
// (0, 0), gives 8, one past the last code, so a gap in a route fails the comparison instead of
// passing as some direction.
std::int32_t CodeOf(std::int32_t dx, std::int32_t dz) {
    constexpr std::array<std::array<std::int32_t, 2>, 8> steps{
        {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
    const auto found = std::ranges::find(steps, std::array<std::int32_t, 2>{dx, dz});
    return static_cast<std::int32_t>(found - steps.begin());
}

// Copies the points out, so the list stays valid after the path is cleared. The path is
// dereferenced here, so callers assert first that it is not null.
std::vector<engine::Vector3> CurvePoints(const engine::Spline* path) {
    const std::int32_t n = engine::SplineGetNumControlPoints(path);
    return {path->userPoints, path->userPoints + n};
}

// Checks x and z against a point the given share of the way from a to b. Height is not compared.
void ExpectBetween(const engine::Vector3& point, const engine::Vector3& a, const engine::Vector3& b, float share) {
    EXPECT_FLOAT_EQ(point.x, a.x + (b.x - a.x) * share);
    EXPECT_FLOAT_EQ(point.z, a.z + (b.z - a.z) * share);
}

TEST_F(MovementTest, ShortRoutesAreCutInThirdsAndLongOnesTakeMidpoints) {
    UseMap(OpenMap(16));
    // One to six cells covers both sides of the switch between three and four. The target lies
    // cells over in x and half as many in z, rounded down, so 5 means (7, 4) from (2, 2), well
    // inside the map of 16.
    for (std::int32_t cells = 1; cells <= 6; ++cells) {
        battle::soldier& unit = Add(0, 0, 2, 2);
        // Bent when it can be, so that the midpoints move points off their cell centres.
        const engine::Vector3 target = Centre(2 + cells, 2 + cells / 2);
        movement.move_towards(unit, unit.position, target);
        ASSERT_NE(unit.path, nullptr) << cells;
        // A diagonal step covers x and z together, so the larger of the two offsets is the number
        // of steps: 5 over and 2 down still takes 5.
        ASSERT_EQ(unit.route_count, cells);
        const std::vector<engine::Vector3> points = CurvePoints(unit.path);
        // Three points per cell plus the start for a short route, so 3 cells give 10 points; one
        // per cell plus the start for a long one, so 4 cells give 5.
        if (cells <= 3) {
            EXPECT_EQ(unit.route_subdivided, 1);
            ASSERT_EQ(std::ssize(points), 3 * cells + 1);
            for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
                // The shares are 0.333 and 0.666, not exact thirds. Over a cell of 2.5 units that
                // is 0.8325 against 0.8333, which EXPECT_FLOAT_EQ tells apart.
                ExpectBetween(points[k + 1], points[k], points[k + 3], 0.333f);
                ExpectBetween(points[k + 2], points[k], points[k + 3], 0.666f);
            }
        } else {
            EXPECT_EQ(unit.route_subdivided, 0);
            ASSERT_EQ(std::ssize(points), cells + 1);
            // Just the odd points that have a neighbour on both sides become midpoints. With 4
            // cells these are points 1 and 3; with 5 cells also 1 and 3, because point 5 is the
            // last one and has nothing after it.
            for (std::int32_t k = 0; k < cells - 1; k += 2) {
                const auto at = static_cast<std::size_t>(k);
                ExpectBetween(points[at + 1], points[at], points[at + 2], 0.5f);
            }
        }
        EXPECT_FLOAT_EQ(points.front().x, unit.position.x);
        // The point he heads for first is the second control point, whichever way the curve was
        // cut.
        EXPECT_FLOAT_EQ(unit.next_point.x, points[1].x);
        EXPECT_FLOAT_EQ(unit.route_progress, 0.001f);
        const float straight = std::hypot(target.x - unit.position.x, target.z - unit.position.z);
        // The length is not measured along the curve: it is 2.5 per cell or the straight distance,
        // whichever is greater. Two over and one down gives 5.0 by cells but hypot(5, 2.5), about
        // 5.59, between centres, so the straight line wins.
        EXPECT_FLOAT_EQ(unit.route_length, std::max(static_cast<float>(cells) * 2.5f, straight));

        // One entry per cell with the code of the step to the next, the target's without one, one more as made.
        ASSERT_EQ(std::ssize(unit.route), cells + 2);
        // The entry's own direction is put into the expected value, so this checks the cell alone.
        // The loop below checks the direction.
        EXPECT_EQ(unit.route.front(), (battle::RouteEntry{2, 2, unit.route.front().direction}));
        for (std::int32_t k = 0; k < cells; ++k) {
            const battle::RouteEntry& a = unit.route[static_cast<std::size_t>(k)];
            const battle::RouteEntry& b = unit.route[static_cast<std::size_t>(k + 1)];
            EXPECT_EQ(a.direction, CodeOf(b.x - a.x, b.z - a.z)) << cells << " entry " << k;
        }
        // Direction -1 ends the route: the target's entry has no step to follow.
        EXPECT_EQ(unit.route[static_cast<std::size_t>(cells)], (battle::RouteEntry{2 + cells, 2 + cells / 2, -1}));
        EXPECT_EQ(unit.route.back(), battle::RouteEntry{});
        const OccupancyCell& goal = grids.occupancy.Cell(Index(2 + cells, 2 + cells / 2));
        EXPECT_NE(goal.flags & OccupancyGrid::kInfantryMark, 0);
        // Ordering a move marks the target but does not give up the start: he stays the occupant
        // of his own cell until he walks.
        EXPECT_EQ(grids.occupancy.Cell(unit.cell).occupant, unit.identity.soldier_index);
        // The next unit starts from a clean map.
        clear_path(unit);
        // All six units start in cell (2, 2). If the mark and the occupant stayed, the next route
        // would be searched around what the last unit left, and the check on the cell's occupant
        // could meet the wrong index.
        grids.occupancy.ClearMark(Index(2 + cells, 2 + cells / 2), grid_unit_of(unit));
        grids.occupancy.UnmarkUnit(unit.cell, unit.identity.soldier_index, grid_unit_of(unit));
    }
}

TEST_F(MovementTest, ANearTargetOnlyDropsTheRouteAndACellOfItsOwnKeepsHimWhereHeStands) {
    UseMap(OpenMap(12));
    battle::soldier& unit = Add(0, 0, 2, 2);
    movement.move_towards(unit, unit.position, Centre(8, 2));
    ASSERT_NE(unit.path, nullptr);

    // From the centre of cell (2, 2), at x 6.25, this point at 8.65 already lies in the next cell.
    // It is the short distance that drops the route here, not a shared cell.
    movement.move_towards(unit, unit.position, {unit.position.x + 2.4f, 0.0f, unit.position.z});
    EXPECT_EQ(unit.path, nullptr);
    EXPECT_TRUE(unit.route.empty());

    // 3.4 units apart but both points lie in cell (2, 2): no path, and his own cell is his again.
    const engine::Vector3 from{5.05f, 0.0f, 5.05f};
    movement.move_towards(unit, from, {7.45f, 0.0f, 7.45f});
    EXPECT_EQ(unit.path, nullptr);
    EXPECT_EQ(grids.occupancy.Cell(unit.cell).occupant, unit.identity.soldier_index);
    // The occupant index and the occupied bit are kept in two separate grids, so both are checked.
    EXPECT_NE(grids.cells.word(unit.cell) & cell_word::kOccupied, 0u);
}

// A target far off the map, as a hostile peer's order could name before anything clamps it, routes toward the
// nearest corner instead of overflowing the cell conversion.
TEST_F(MovementTest, ATargetFarOffTheMapRoutesTowardItsNearestCorner) {
    UseMap(OpenMap(8));
    battle::soldier& unit = Add(0, 0, 4, 4);
    // Returns the cells he leaves, from his own up to the one before the target: the target's
    // entry sits at route_count and is not included. The list is a copy, so the first result
    // survives the second order, which replaces the unit's route.
    const auto routeTo = [&](const engine::Vector3& target) {
        movement.move_towards(unit, unit.position, target);
        std::vector<std::pair<std::int32_t, std::int32_t>> cells;
        for (std::int32_t i = 0; i < unit.route_count; ++i) {
            cells.emplace_back(unit.route[i].x, unit.route[i].z);
        }
        return cells;
    };
    const auto toCorner = routeTo(Centre(7, 0));
    // Without this, two orders that both produced no route would compare equal and pass.
    ASSERT_FALSE(toCorner.empty());
    // Large positive x with large negative z belongs to corner (7, 0). Dividing 1e30 by the cell
    // size gives a value no int can hold, and such a conversion is undefined in C++, so the clamp
    // has to come before it.
    EXPECT_EQ(routeTo({1e30f, 0.0f, -1e30f}), toCorner);
}

// The search prices craters and estimates distances as the man's group says.
TEST_F(MovementTest, AGroupThatIgnoresCratersWalksStraightThroughOne) {
    // From (0, 1) to (2, 1) the way through the crater and the way round it both take two steps,
    // since the detour is two diagonals. The step count cannot tell them apart; the middle cell's
    // z can.
    UseMap({"...", ".c.", "..."});
    struct Case {
        std::uint8_t ignoresCraters;
        std::int32_t squaredEstimate;
        std::int32_t middleZ;
    };
    // Around the crater, by the side the search tries first, unless the group takes it at its plain cost.
    const Case cases[] = {{0, 0, 2}, {1, 0, 1}, {0, 1, 2}};
    for (const Case& c : cases) {
        battle::full_group group;
        group.group_index = 7;
        group.ignores_craters = c.ignoresCraters;
        group.squared_path_estimate = c.squaredEstimate;
        // The table holds a pointer to this local group, so the entry is valid only within this
        // pass of the loop.
        battle::group_table[7] = &group;
        battle::soldier& unit = Add(0, 0, 0, 1);
        unit.identity.group_index = group.group_index;
        movement.move_towards(unit, unit.position, Centre(2, 1));
        // Emptied before the checks: a failing ASSERT_EQ returns from the test at once and would
        // leave the table pointing at a group that no longer exists.
        battle::group_table[7] = nullptr;
        EXPECT_EQ(grids.occupancy.routed.ignoresCraters, c.ignoresCraters != 0);
        EXPECT_EQ(grids.occupancy.routed.squaredEstimate, c.squaredEstimate != 0);
        ASSERT_EQ(unit.route_count, 2) << int{c.ignoresCraters};
        EXPECT_EQ(unit.route[1].x, 1);
        EXPECT_EQ(unit.route[1].z, c.middleZ) << int{c.ignoresCraters};
        clear_path(unit);
        grids.occupancy.ClearMark(Index(2, 1), grid_unit_of(unit));
        grids.occupancy.UnmarkUnit(unit.cell, unit.identity.soldier_index, grid_unit_of(unit));
    }
}

TEST_F(MovementTest, StartingAMoveSetsPaceStanceAndCoverAndDrawsOnceEvenWithoutARange) {
    UseMap(OpenMap(12));
    struct Case {
        std::int32_t kind;
        std::int32_t modelSet;
        std::int32_t mode;
        std::int32_t range;
        std::int32_t moveMode, posture, coverSize, vehicleMode;
    };
    // For foot soldiers the mode picks posture and cover size together: 0 gives 2 and 5, 1 gives 1
    // and 10, 2 gives 0 and 15. Model set 12 asked for mode 2 gets the values of mode 1. Kinds 2
    // and 3 keep posture 0 and cover size 5 and take a movement mode on their record instead,
    // which is why the last column is not checked for kind 0.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 2, 5, 6},
        {0, 0, 1, 50, 1, 1, 10, 6},
        {0, 0, 2, 7, 2, 0, 15, 6},
        {0, 12, 2, 50, 1, 1, 10, 6},
        {2, 0, 1, 0, 1, 0, 5, 4},
        {3, 0, 2, 50, 2, 0, 5, 3},
        // A mode outside the three moves at the quick pace.
        {0, 0, 7, 0, 0, 2, 5, 6},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Add(c.kind, 0, 3, 3);
        unit.model_set = c.modelSet;
        unit.firing = 1;
        unit.animation.speed_factor = 0.4f;
        // Both seedings matter: the replay below starts from srand(77), and the draw count read
        // after the move is taken as counted from here.
        QN_Util::SeedCRand(77);
        platform::crt::srand(77);
        movement.start_move(unit, Centre(8, 8), c.mode, c.range, 300);
        EXPECT_EQ(unit.move_mode, c.moveMode);
        EXPECT_EQ(unit.animation.posture, c.posture);
        EXPECT_EQ(unit.cover_search_size, c.coverSize);
        EXPECT_FLOAT_EQ(unit.animation.speed_factor, 1.0f);
        EXPECT_EQ(unit.firing, 0);
        if (c.kind != 0) {
            EXPECT_EQ(RecordOf(unit).movement_mode, c.vehicleMode);
        }
        // The cover search near the target draws first; the move's own delay takes the last draw.
        const std::int32_t draws = QN_Util::CRandDrawCount;
        ASSERT_GE(draws, 2) << "one draw, whatever the range, after the cover search's";
        // The cover search may shift the target by up to its size in cells of 2.5 units on each
        // axis, so a size of 5 allows 12.5 units.
        EXPECT_LE(std::fabs(unit.move_target.x - Centre(8, 8).x), 2.5f * static_cast<float>(c.coverSize));
        EXPECT_LE(std::fabs(unit.move_target.z - Centre(8, 8).z), 2.5f * static_cast<float>(c.coverSize));
        EXPECT_EQ(unit.path, nullptr);
        // Replays the same sequence to find the draw used for the delay. If three draws were
        // counted, two are thrown away and the third is the one.
        platform::crt::srand(77);
        for (std::int32_t k = 1; k < draws; ++k) {
            platform::crt::rand();
        }
        const std::int32_t draw = platform::crt::rand();
        // With a range of 50 the delay lies between 300 and 349. A range of 0 adds nothing and
        // must skip the remainder, which would divide by zero, but the draw is still counted.
        const std::int32_t delay = 300 + (c.range != 0 ? draw % c.range : 0);
        // After any stance change, idle, then the move, which takes the idle entry's place.
        const battle::PendingAction* last = battletest::LastQueued(unit);
        ASSERT_NE(last, nullptr) << c.kind << " " << c.modelSet << " " << c.mode;
        EXPECT_EQ(last->type, 21);
        EXPECT_EQ(last->value, delay);
        // The search ends before the last entry, so it covers what was queued ahead of the move;
        // an idle entry there would mean the move was added behind it. as_const makes both
        // pointers const, as the algorithm needs them to be of one type.
        EXPECT_TRUE(std::none_of(std::as_const(unit.pending_actions).data(), last,
                                 [](const battle::PendingAction& entry) { return entry.type == 1; }));
        clear_path(unit);
    }
}

} // namespace
} // namespace combat::test
