#include "combat/IdleStepping.h"
#include "battle/records/IdleSequences.h"
#include "combat/CombatGridLink.h"
#include "platform/crt/CrtRandom.h"
#include "tests/battle/records/support/RecordingSoldierConduct.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace combat::test {
namespace {

constexpr std::int32_t kStepMs = 35;

class IdleTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        battle::init_idle_sequences();
        UseMap(OpenMap(12));
        QN_Util::SeedCRand(1944);
    }

    // The ticks (from 1) at which a call containing `what` was made.
    std::vector<int> Run(battle::soldier& unit, int ticks, const std::string& what) {
        std::vector<int> at;
        for (int tick = 1; tick <= ticks; ++tick) {
            conduct.calls.clear();
            step_idle_sequence(unit, kStepMs);
            if (std::ranges::any_of(conduct.calls, [&](const std::string& call) { return call.starts_with(what); })) {
                at.push_back(tick);
            }
        }
        return at;
    }

    battletest::RecordingSoldierConduct conduct;
};

TEST_F(IdleTest, ADelayedRequestWaitsThenLooksRoundEveryTenSecondsWithoutEnd) {
    battle::soldier& unit = Add(0, 0, 5, 5);
    unit.request_idle_sequence(1, 500, nullptr);
    EXPECT_TRUE(Run(unit, 15, "turn").empty());
    EXPECT_EQ(unit.idle.sequence, 0);
    EXPECT_EQ(unit.sequence_requests[0].sequence, 1);

    Run(unit, 1, "turn");
    EXPECT_EQ(unit.idle.sequence, 1);
    EXPECT_EQ(unit.idle.step, 0);
    EXPECT_EQ(unit.idle.current.countdown, 10000 - kStepMs);
    EXPECT_EQ(unit.sequence_requests[0].sequence, -1);
    // Each turn comes when the countdown drops below 0; the next starts a full 10 s again.
    EXPECT_EQ(Run(unit, 3 * 286 + 285, "turn 0 mode 0"), (std::vector<int>{285, 571, 857, 1143}));
    EXPECT_EQ(unit.idle.step, 0);
    EXPECT_EQ(QN_Util::CRandDrawCount, 0);
}

TEST_F(IdleTest, TheCoverSequenceRepeatsItselfWithOneCountedDrawPerStep) {
    battle::soldier& unit = Add(0, 0, 5, 5);
    QN_Util::SeedCRand(77);
    const std::int32_t first = platform::crt::rand();
    QN_Util::SeedCRand(77);
    unit.idle.sequence = 2;
    load_idle_step(unit);
    EXPECT_EQ(unit.idle.current.countdown, 10000 + first % 3000 - 1500);
    EXPECT_EQ(QN_Util::CRandDrawCount, 1);

    int ticks = 0;
    while (!(unit.idle.sequence == 2 && unit.idle.step == 0 && QN_Util::CRandDrawCount > 1) && ticks < 20000) {
        step_idle_sequence(unit, kStepMs);
        ++ticks;
    }
    EXPECT_EQ(unit.idle.previous_sequence, 2);
    EXPECT_EQ(QN_Util::CRandDrawCount, 9);
    // Steps 0, 2 and 5 look for cover; none is found here.
    EXPECT_GT(unit.idle.current.countdown, 8500 - kStepMs);
}

TEST_F(IdleTest, SequencesWithoutStepsPassIntoTheCoverSequenceAtTheFirstTick) {
    for (const std::int32_t sequence : {4, 5}) {
        battle::soldier& unit = Add(0, 0, 5, 5);
        unit.idle.sequence = 3;
        unit.request_idle_sequence(sequence, 0, nullptr);
        const std::int32_t draws = QN_Util::CRandDrawCount;
        step_idle_sequence(unit, kStepMs);
        EXPECT_EQ(unit.idle.sequence, 2);
        EXPECT_EQ(unit.idle.previous_sequence, sequence);
        EXPECT_EQ(unit.idle.step, 0);
        EXPECT_EQ(QN_Util::CRandDrawCount, draws + 1);
    }
}

TEST_F(IdleTest, SeekingCoverPassesHisPostureAndStopsWhenNoneIsFound) {
    const std::pair<std::int32_t, std::int32_t> postures[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}};
    for (const auto& [stance, index] : postures) {
        battle::soldier& unit = Add(0, 0, 5, 5);
        unit.animation.posture = stance;
        unit.cover_search_size = 5;
        conduct.calls.clear();
        idle_seek_cover(unit);
        EXPECT_EQ(conduct.calls,
                  (std::vector<std::string>{"cover " + std::to_string(unit.identity.soldier_index) +
                                            " size 5 posture " + std::to_string(index) + " footprint 0"}));
    }
}

// Finds cover three cells on.
class CoverFound : public battletest::RecordingSoldierConduct {
public:
    std::int32_t choose_cover_position(battle::soldier& member, engine::Vector3& point, std::int32_t size,
                                       float heading, std::int32_t postureIndex, std::int32_t footprint) override {
        RecordingSoldierConduct::choose_cover_position(member, point, size, heading, postureIndex, footprint);
        point.x += 7.5f;
        return 0;
    }
};

TEST_F(MovementTest, FoundCoverBecomesHisMoveTargetAndHeSetsOffFacingIt) {
    UseMap(OpenMap(12));
    CombatGridLink link(grids);
    const QN_Util::ScopedInstall useLink(battle::combatLink, static_cast<battle::CombatLink&>(link));
    battle::soldier& unit = Add(0, 0, 2, 2);
    const engine::Vector3 start = unit.position;
    {
        CoverFound cover;
        idle_seek_cover(unit);
        EXPECT_EQ(cover.calls, (std::vector<std::string>{"cover 0 size 0 posture 2 footprint 0", "clear path 0",
                                                         "turn 0 mode 0", "queue 0 21 -1 0"}));
    }
    EXPECT_EQ(unit.move_target.x, start.x + 7.5f);
    EXPECT_NE(unit.path, nullptr);
    EXPECT_EQ(unit.pending_actions[0].type, 21);
}

} // namespace
} // namespace combat::test
