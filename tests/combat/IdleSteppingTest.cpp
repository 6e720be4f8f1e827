/*
 * Steps a soldier's idle sequences tick by tick on an open 12 x 12 map and checks what the ticks
 * leave behind: the running sequence and step, the countdown, the request slot and the number of C
 * random draws. The base fixture is set up first, then the sequence tables, the map and a fixed
 * seed. Draw counts matter here as much as state, so riders stand in where a cover search would
 * add draws of its own.
 */
#include "combat/IdleStepping.h"
#include "battle/records/IdleSequences.h"
#include "platform/crt/CrtRandom.h"
#include "tests/battle/records/support/QueuedActions.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace combat::test {
namespace {

// Neither 500 nor 10000 is a multiple of 35, so countdowns end by overshooting zero and the tick
// counts below carry that remainder.
constexpr std::int32_t kStepMs = 35;

class IdleTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        battle::init_idle_sequences();
        UseMap(OpenMap(12));
        QN_Util::SeedCRand(1944);
    }

    // The ticks (from 1) at which he was turned toward a point.
    std::vector<int> Turns(battle::soldier& unit, int ticks) {
        // Written afresh before each tick, so two turns to the same heading still count as two.
        constexpr float kUnturned = -1.0f;
        std::vector<int> at;
        for (int tick = 1; tick <= ticks; ++tick) {
            unit.target_heading = kUnturned;
            step_idle_sequence(unit, kStepMs);
            if (unit.target_heading != kUnturned) {
                at.push_back(tick);
            }
        }
        return at;
    }
};

// A rider's cover search refuses him without a draw, so only the sequence's own draws are counted.
void Mount(battle::soldier& unit) {
    unit.riding = 1;
}

TEST_F(IdleTest, ADelayedRequestWaitsThenLooksRoundEveryTenSecondsWithoutEnd) {
    battle::soldier& unit = Add(0, 0, 5, 5);
    unit.request_idle_sequence(1, 500, nullptr);
    EXPECT_TRUE(Turns(unit, 15).empty());
    EXPECT_EQ(unit.idle.sequence, 0);
    EXPECT_EQ(unit.sequence_requests[0].sequence, 1);

    Turns(unit, 1);
    // Fifteen ticks, 525 ms, left the request waiting; the sixteenth starts it and already takes
    // its own 35 ms from the 10000.
    EXPECT_EQ(unit.idle.sequence, 1);
    EXPECT_EQ(unit.idle.step, 0);
    // From 9965 the 285th further tick reaches -10, the first value below 0; from a full 10000 it
    // takes 286.
    EXPECT_EQ(unit.idle.current.countdown, 10000 - kStepMs);
    EXPECT_EQ(unit.sequence_requests[0].sequence, -1);
    // Each turn comes when the countdown drops below 0; the next starts a full 10 s again.
    EXPECT_EQ(Turns(unit, 3 * 286 + 285), (std::vector<int>{285, 571, 857, 1143}));
    EXPECT_EQ(unit.idle.step, 0);
    EXPECT_EQ(QN_Util::CRandDrawCount, 0);
}

TEST_F(IdleTest, TheCoverSequenceRepeatsItselfWithOneCountedDrawPerStep) {
    battle::soldier& unit = Add(0, 0, 5, 5);
    Mount(unit);
    QN_Util::SeedCRand(77);
    const std::int32_t first = platform::crt::rand();
    // Seeding again rewinds the generator, so load_idle_step draws the very number just read into
    // first.
    QN_Util::SeedCRand(77);
    unit.idle.sequence = 2;
    load_idle_step(unit);
    EXPECT_EQ(unit.idle.current.countdown, 10000 + first % 3000 - 1500);
    EXPECT_EQ(QN_Util::CRandDrawCount, 1);

    int ticks = 0;
    // The loop starts in this same state with one draw made, so the draw count tells a return to
    // step 0 from the start. The tick limit ends the loop if he never returns.
    while (!(unit.idle.sequence == 2 && unit.idle.step == 0 && QN_Util::CRandDrawCount > 1) && ticks < 20000) {
        step_idle_sequence(unit, kStepMs);
        ++ticks;
    }
    EXPECT_EQ(unit.idle.previous_sequence, 2);
    EXPECT_EQ(QN_Util::CRandDrawCount, 9);
    // Steps 0, 2 and 5 look for cover; none is found for him.
    EXPECT_GT(unit.idle.current.countdown, 8500 - kStepMs);
}

TEST_F(IdleTest, SequencesWithoutStepsPassIntoTheCoverSequenceAtTheFirstTick) {
    for (const std::int32_t sequence : {4, 5}) {
        battle::soldier& unit = Add(0, 0, 5, 5);
        Mount(unit);
        unit.idle.sequence = 3;
        unit.request_idle_sequence(sequence, 0, nullptr);
        // Taken after the request, so the one draw expected below belongs to the tick.
        const std::int32_t draws = QN_Util::CRandDrawCount;
        step_idle_sequence(unit, kStepMs);
        EXPECT_EQ(unit.idle.sequence, 2);
        EXPECT_EQ(unit.idle.previous_sequence, sequence);
        EXPECT_EQ(unit.idle.step, 0);
        EXPECT_EQ(QN_Util::CRandDrawCount, draws + 1);
    }
}

TEST_F(IdleTest, SeekingCoverStopsWhenNoneIsFound) {
    for (const std::int32_t stance : {0, 1, 2, 3}) {
        battle::soldier& unit = Add(0, 0, 5, 5);
        Mount(unit);
        unit.animation.posture = stance;
        unit.cover_search_size = 5;
        const engine::Vector3 target = unit.move_target;
        const std::int32_t draws = QN_Util::CRandDrawCount;
        idle_seek_cover(unit);
        EXPECT_EQ(QN_Util::CRandDrawCount, draws);
        EXPECT_FLOAT_EQ(unit.move_target.x, target.x);
        EXPECT_FLOAT_EQ(unit.move_target.z, target.z);
        EXPECT_EQ(unit.path, nullptr);
        EXPECT_EQ(unit.pending_actions[0].type, battle::kNone);
    }
}

TEST_F(MovementTest, FoundCoverBecomesHisMoveTargetAndHeSetsOffFacingIt) {
    UseMap(OpenMap(12));
    battle::soldier& unit = Add(0, 0, 2, 2);
    unit.cover_search_size = 8;
    // This test uses the plain MovementTest, without IdleTest's map and seed, so it sets both
    // itself.
    QN_Util::SeedCRand(1944);
    idle_seek_cover(unit);
    // The search drew once and took a cell far enough off for a route to it.
    EXPECT_EQ(QN_Util::CRandDrawCount, 1);
    ASSERT_NE(unit.path, nullptr);
    EXPECT_FLOAT_EQ(unit.destination.x, unit.move_target.x);
    const battle::PendingAction* last = battletest::LastQueued(unit);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->type, 21);
}

} // namespace
} // namespace combat::test
