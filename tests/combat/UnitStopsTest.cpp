/*
 * Checks what happens when a unit changes posture, falls, is put out of action or has its vehicle
 * stopped. The calls write to the unit's state and to its queue of pending actions, and some also
 * give back cells in the grids, so the tests read all of these after one call. Queue entries are
 * checked from the front, where an unused slot has no type. Several tests order a move first, so
 * that there is a path and a target mark for the stop to remove.
 */
#include "combat/CellWord.h"
#include "engine/world/toolkits/Random.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace combat::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST_F(MovementTest, PostureChangesQueueTheirTransitionUnlessRefused) {
    auto map = OpenMap(8);
    map[1][1] = 'O';
    UseMap(map);
    struct Case {
        std::int32_t kind, modelSet, x, z;
        std::int32_t from, to;
        bool refused;
    };
    // Refusals traced: model set 12 may not go to posture 0, and set 5 may not go to 2. In the
    // cell with the large obstacle, (1, 1), posture 0 is refused while 1 is allowed. Kind 2 is
    // refused altogether. Asking for the posture he already has, 1 to 1, is no refusal but changes
    // nothing.
    const Case cases[] = {
        {0, 0, 3, 3, 2, 0, false}, {0, 0, 3, 3, 0, 1, false}, {0, 0, 3, 3, 1, 1, false},
        {0, 12, 3, 3, 1, 0, true}, {0, 5, 3, 3, 1, 2, true},  {0, 7, 3, 3, 2, 1, false},
        {0, 0, 1, 1, 2, 0, true},  {0, 0, 1, 1, 2, 1, false}, {2, 0, 3, 3, 0, 2, true},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Add(c.kind, 0, c.x, c.z);
        unit.model_set = c.modelSet;
        unit.animation.posture = c.from;
        // 7 and 5 are markers no case would produce, so a field that was left alone can be told
        // from one that was written.
        unit.animation.previous_posture = 7;
        unit.animation.pending_posture = 5;
        EXPECT_EQ(movement.set_posture(unit, c.to) != 0, c.refused) << c.modelSet << " " << c.to;
        const bool changes = !c.refused && c.from != c.to;
        EXPECT_EQ(unit.animation.posture, changes ? c.to : c.from);
        EXPECT_EQ(unit.animation.previous_posture, changes ? c.from : 7);
        // For a foot soldier a request that changes nothing, refused or not, still resets the
        // pending posture to -1. Kind 2 is turned away before that and keeps the 5.
        EXPECT_EQ(unit.animation.pending_posture, changes ? c.to : (c.kind != 0 ? 5 : -1));
        // A change queues its transition as a request, then idle.
        const auto& queued = unit.pending_actions;
        EXPECT_EQ(queued[0].type, changes ? -1 : battle::kNone);
        EXPECT_EQ(queued[1].type, changes ? 1 : battle::kNone);
        EXPECT_EQ(queued[2].type, battle::kNone);
        if (changes) {
            EXPECT_EQ(queued[0].animation, 210);
            EXPECT_EQ(queued[0].value, -750);
        }
    }
}

TEST_F(MovementTest, AFallingCasualtyTurnsByTwoCountedEngineDrawsAndDies) {
    UseMap(OpenMap(8));
    for (const std::uint32_t seed : {5u, 6u, 11u}) {
        battle::soldier& unit = Add(0, 0, 3, 3);
        unit.heading = 1.0f;
        unit.action = 21;
        unit.firing = 1;
        movement.move_towards(unit, unit.position, Centre(6, 6));
        // Seeded twice: the first time to read the two draws the fall will make, the second so
        // that fall_casualty gets the same two and the count covers its draws alone.
        QN_Util::SeedEngineRand(seed);
        const std::uint32_t spread = engine::RandomNext();
        const std::uint32_t side = engine::RandomNext();
        QN_Util::SeedEngineRand(seed);
        // The first draw sets the size in hundredths of a half turn, 0 to 19: a draw of 57 leaves
        // 17, so 0.17 * kPi, about 0.53 radians. An odd second draw turns him the other way.
        const float turn = static_cast<float>(spread % 20) * 0.01f * kPi;
        movement.fall_casualty(unit);
        EXPECT_EQ(QN_Util::EngineRandDrawCount, 2);
        EXPECT_FLOAT_EQ(unit.heading, 1.0f + ((side & 1U) != 0 ? -turn : turn));
        EXPECT_EQ(unit.path, nullptr);
        EXPECT_EQ(unit.pending_actions[0].type, 26);
        EXPECT_EQ(unit.life_state, 4);
        EXPECT_EQ(unit.hits_taken, 1);
        EXPECT_EQ(unit.firing, 0);
        // Once down he is left as he is.
        unit.action = 26;
        movement.fall_casualty(unit);
        EXPECT_EQ(unit.hits_taken, 1);
        EXPECT_EQ(QN_Util::EngineRandDrawCount, 2);
    }
    battle::soldier& rider = Add(0, 0, 5, 5);
    // A rider dies with the same state and hit count but does not turn, so no draws are made.
    rider.riding = 1;
    QN_Util::SeedEngineRand(5);
    movement.fall_casualty(rider);
    EXPECT_EQ(QN_Util::EngineRandDrawCount, 0);
    EXPECT_EQ(rider.life_state, 4);
    EXPECT_EQ(rider.hits_taken, 1);
}

TEST_F(MovementTest, AnIncapacitatedSoldierGoesDownAndHisQueueTakesOnlyTheFall) {
    UseMap(OpenMap(8));
    battle::soldier& unit = Add(0, 0, 3, 3);
    movement.move_towards(unit, unit.position, Centre(6, 3));
    const std::int32_t goal = Index(6, 3);
    movement.incapacitate(unit);
    EXPECT_EQ(unit.out_of_action, 1);
    EXPECT_EQ(unit.casualty_state, 6);
    EXPECT_EQ(unit.path, nullptr);
    EXPECT_EQ(unit.pending_actions[0].type, 14);
    // Both his claims on the map go: the mark on the cell he was heading for and the occupied bit
    // of the cell he lies in, so others can pass.
    EXPECT_EQ(grids.occupancy.Cell(goal).flags & OccupancyGrid::kInfantryMark, 0);
    EXPECT_EQ(grids.cells.word(unit.cell) & cell_word::kOccupied, 0u);
    // The move, 21, is dropped without a trace and the fall, 26, takes the slot right behind the
    // 14. A queue that merely put the fall last would have 21 in slot 1.
    unit.queue_action(21, -1, 0, 0);
    unit.queue_action(26, -1, 0, 0);
    EXPECT_EQ(unit.pending_actions[1].type, 26);

    battle::soldier& tank = Add(1, 1, 6, 6);
    movement.incapacitate(tank);
    EXPECT_EQ(tank.out_of_action, 1);
    // Kind 1 gets the flag but no action: the front slot stays empty.
    EXPECT_EQ(tank.pending_actions[0].type, -1);
}

TEST_F(MovementTest, VehicleStopsShowTheirModelHaltAndQueueTheirAction) {
    UseMap(OpenMap(12));
    struct Case {
        std::int32_t kind;
        bool destroyed;
        std::int32_t action;
        std::int32_t model;
        std::int32_t queued;
    };
    // The model shown is the base plus 28 when destroyed and plus 27 when immobilised, with
    // actions 25 and 24 queued. A unit already in that action is left alone, so a repeated call
    // does not queue it twice. Kind 1 takes no part in the destroyed stop.
    const Case cases[] = {
        {2, true, 21, 128, 25}, {3, true, 0, 128, 25},   {2, true, 25, 100, -1},
        {1, true, 21, 100, -1}, {2, false, 21, 127, 24}, {2, false, 24, 100, -1},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Add(c.kind, 0, 4, 4);
        // Value and base start equal, so a model still at 100 shows that the call changed nothing.
        RecordOf(unit).model_base = 100;
        RecordOf(unit).model_value = 100;
        movement.move_towards(unit, unit.position, Centre(9, 4));
        unit.action = c.action;
        if (c.destroyed) {
            movement.vehicle_destroyed_stop(unit);
        } else {
            movement.vehicle_immobilized_stop(unit);
        }
        EXPECT_EQ(RecordOf(unit).model_value, c.model) << c.kind << " " << c.action;
        EXPECT_EQ(unit.pending_actions[0].type, c.queued);
        // Path and queue go together: the route is dropped exactly in the cases where an action is
        // queued, and the move target is then pulled back to where the unit stands.
        EXPECT_EQ(unit.path == nullptr, c.queued != -1);
        if (c.queued != -1) {
            EXPECT_FLOAT_EQ(unit.move_target.x, unit.position.x);
        }
    }
}

TEST_F(MovementTest, AnImmobilisedKindOneStopsItsTurnOrMovesItsMarkToWhereItStands) {
    UseMap(OpenMap(12));
    // In the middle of a turn, action 4, the goal is set to the heading reached so far, 2.0, so
    // there is nothing left to turn, and an idle entry is queued.
    battle::soldier& turning = Add(1, 0, 4, 4);
    turning.action = 4;
    turning.heading = 2.0f;
    turning.target_heading = 3.0f;
    movement.vehicle_immobilized_stop(turning);
    EXPECT_FLOAT_EQ(turning.target_heading, 2.0f);
    EXPECT_EQ(turning.pending_actions[0].type, 1);
    EXPECT_EQ(turning.pending_actions[0].animation, -91);

    battle::soldier& moving = Add(1, 0, 4, 8);
    movement.move_towards(moving, moving.position, Centre(9, 8));
    moving.action = 21;
    movement.vehicle_immobilized_stop(moving);
    EXPECT_FLOAT_EQ(moving.move_target.x, moving.position.x);
    // The target cell and its body bit move together from (9, 8) to (4, 8). If the old bit stayed,
    // a cell the gun will not reach would remain blocked.
    EXPECT_EQ(moving.target_cell, Index(4, 8));
    EXPECT_NE(grids.cells.word(Index(4, 8)) & cell_word::kVehicleBody, 0u);
    EXPECT_EQ(grids.cells.word(Index(9, 8)) & cell_word::kVehicleBody, 0u);
}

} // namespace
} // namespace combat::test
