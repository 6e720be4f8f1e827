#include "battle/records/ActionTimers.h"
#include "battle/records/IdleSequences.h"
#include "combat/ActionAnimation.h"
#include "combat/BattleGridLife.h"
#include "combat/IdleStepping.h"
#include "combat/UnitTurning.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <vector>

namespace combat::test {
namespace {

constexpr std::int32_t kStepMs = 35;
constexpr int kSteps = 1200;

// Men of a squad idling in every sequence, a man and a tank turning to face a point, the square refresh running:
// the digest of the soldiers and the timer bank after every step.
class ActionsReplayTest : public MovementTest {
protected:
    std::vector<std::uint64_t> Run() {
        UseMap(OpenMap(16));
        battle::set_up_timed_actions([](std::int32_t) { refresh_squares(); });
        QN_Util::SeedCRand(108);
        std::vector<battle::soldier*> units;
        for (std::int32_t sequence = 1; sequence < battle::kIdleSequences; ++sequence) {
            battle::soldier& unit = Add(0, 0, 2 + 2 * sequence, 4);
            unit.model_set = 1;
            unit.action = 1;
            unit.animation.posture = sequence % 3;
            unit.request_idle_sequence(sequence, 100 * sequence, nullptr);
            units.push_back(&unit);
        }
        battle::soldier& tank = Add(2, 1, 12, 12);
        units.push_back(&tank);
        std::vector<std::uint64_t> digests;
        for (int step = 0; step < kSteps; ++step) {
            battle::action_timers.Tick(kStepMs);
            if (step % 300 == 0) {
                for (battle::soldier* unit : units) {
                    turn_towards(*unit, Centre(step % 16, 15 - step % 16), 0);
                }
            }
            QN_Util::StateHasher hasher;
            for (battle::soldier* unit : units) {
                if (unit->kind == 0) {
                    step_idle_sequence(*unit, kStepMs);
                }
                choose_action_animation(*unit);
                // What plays next: the front of the queue, once a step.
                if (unit->pending_actions[0].type >= 0) {
                    unit->previous_action = unit->action;
                    unit->action = unit->pending_actions[0].type;
                    unit->pop_action();
                }
                unit->AddToStateHash(hasher);
            }
            battle::action_timers.AddToStateHash(hasher);
            grids.AddToStateHash(hasher);
            hasher.AddInt32(QN_Util::CRandDrawCount);
            digests.push_back(hasher.Value());
        }
        return digests;
    }
};

TEST_F(ActionsReplayTest, OneSeedGivesOneDigestAtEveryStep) {
    const std::vector<std::uint64_t> first = Run();
    EXPECT_GT(QN_Util::CRandDrawCount, 3);
    EXPECT_NE(first[kSteps / 2], first.back());
    // The same battle again from the start: new soldiers, new grids.
    MovementTest::TearDown();
    EXPECT_EQ(Run(), first);
    battle::action_timers.Reset();
}

} // namespace
} // namespace combat::test
