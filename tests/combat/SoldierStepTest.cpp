/*
 * Runs update_soldier in steps of 35 ms and checks what one or several steps do to a soldier's
 * action queue, his visibility and his fire timer. The fixture puts a running, started scenario of
 * its own behind the global pointer for the whole test and gives the old one back at the end. The
 * action table rebuilds the battlefield between cases; the timer cases just add another soldier to
 * the same map.
 */
#include "combat/SoldierStep.h"
#include "battle/records/Scenario.h"
#include "tests/combat/MovementFixture.h"
#include "util/Installed.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace combat::test {
namespace {

constexpr std::int32_t kStepMs = 35;
// The falling man's animation decides what remains queued.
constexpr std::int32_t kAnyPending = -99;

class SoldierStepTest : public MovementTest {
protected:
    // A fresh battlefield and engine for the next case.
    void Restart() {
        TearDown();
        enginetest::ShutDownEngine();
        SetUp();
    }
    void SetUp() override {
        MovementTest::SetUp();
        UseMap(OpenMap(12));
        battle.running = 1;
        battle.started = 1;
        loaded = battle::scenario_instance;
        battle::scenario_instance = &battle;
    }
    void TearDown() override {
        battle::scenario_instance = loaded;
        // Restart runs TearDown and SetUp on the same fixture object, so the scenario carries over
        // and its soldier list has to be emptied here.
        battle.soldier_list = nullptr;
        MovementTest::TearDown();
    }

    battle::scenario battle;
    battle::scenario* loaded = nullptr;
};

TEST_F(SoldierStepTest, TheActionStepTakesTheFirstEntryByItsRules) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::function<void(battle::soldier&, battle::team_record*)> arrange;
        std::int32_t action;
        std::int32_t pendingType;
    };
    const Case cases[] = {
        {"out of action: nothing moves", 0,
         [](battle::soldier& u, battle::team_record*) {
             u.status = 3;
             u.action = 1;
             u.queue_action(21, -1, 0, 0);
         },
         1, 21},
        {"a start delay blocks every later entry", 0,
         [](battle::soldier& u, battle::team_record*) {
             // 500 ms is far longer than the single 35 ms step, so entry 3 is not due yet and 16
             // must not overtake it.
             u.action = 1;
             u.queue_action(3, -1, 500, 0);
             u.queue_action(16, -1, 0, 0);
         },
         1, 3},
        {"a turn with its heading applied and no move pending becomes idle", 0,
         [](battle::soldier& u, battle::team_record*) {
             u.action = 4;
             // The queue slot holds integers, so the heading of 1.0 is stored by its bit pattern
             // rather than converted.
             u.pending_actions[0] = {3, -1, 0, std::bit_cast<std::int32_t>(1.0f), {}};
         },
         1, -1},
        {"an immobilised vehicle ordered to move stays idle", 2,
         [](battle::soldier& u, battle::team_record* r) {
             r->immobilized = 1;
             u.action = 1;
             u.queue_action(21, -1, 0, 0);
         },
         1, -1},
        {"a fall clears the queue", 0,
         [](battle::soldier& u, battle::team_record*) {
             u.action = 1;
             u.pending_actions[0] = {26, -1, 0, 0, {}};
             u.pending_actions[1] = {21, -1, 0, 0, {}};
         },
         26, -1},
        {"going down takes nothing but a fall", 0,
         [](battle::soldier& u, battle::team_record*) {
             // Action 14 has to hold against the queued 1, which would otherwise make him idle.
             u.action = 14;
             u.pending_actions[0] = {1, -1, 0, 0, {}};
         },
         14, kAnyPending},
        {"a resting man stays resting when idle comes", 0,
         [](battle::soldier& u, battle::team_record*) {
             // Action 2 keeps its number, but the idle entry is still used up, which leaves the
             // queue empty.
             u.action = 2;
             u.queue_action(1, -1, 0, 0);
         },
         2, -1},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Add(c.kind, 0, 5, 5);
        const engine::Vector3 start = unit.position;
        // Men on foot get a null record; only the vehicle case uses one.
        c.arrange(unit, c.kind != 0 ? &RecordOf(unit) : nullptr);
        update_soldier(unit, kStepMs);
        EXPECT_EQ(unit.action, c.action) << c.name;
        if (c.pendingType != kAnyPending) {
            EXPECT_EQ(unit.pending_actions[0].type, c.pendingType) << c.name;
        }
        EXPECT_FLOAT_EQ(unit.position.x, start.x) << c.name;
        Restart();
    }
}

TEST_F(SoldierStepTest, ASpottedEnemyStaysVisibleFor2000MsAndOnlyWhileSeenWithTheSwitch) {
    battle::soldier& enemy = Add(0, 1, 5, 5);
    enemy.spotted = 1;
    enemy.spotted_timer = 2000;
    update_soldier(enemy, kStepMs);
    EXPECT_EQ(enemy.visible, 1);
    EXPECT_EQ(enemy.contact_level, 3);
    enemy.spotted = 0;
    std::int32_t visibleMs = 0;
    // The cap of 100 steps, 3500 ms, ends the loop even if the enemy stays visible.
    for (int step = 0; step < 100 && enemy.visible != 0; ++step) {
        update_soldier(enemy, kStepMs);
        visibleMs += enemy.visible != 0 ? kStepMs : 0;
    }
    EXPECT_EQ(enemy.visible, 0);
    // The step on which he vanishes is not counted, so 56 or 57 steps may pass, 1960 or 1995 ms;
    // both lie within 35 of 1965.
    EXPECT_NEAR(visibleMs, 2000 - kStepMs, kStepMs);
    // His own side is always shown; whether an enemy sees him only sets `exposed`.
    battle::soldier& own = Add(0, 0, 7, 7);
    update_soldier(own, kStepMs);
    EXPECT_EQ(own.visible, 1);
    EXPECT_EQ(own.exposed, 0);
}

// A man may open fire only once his fire timer is below 0, so every step must count it down: left standing,
// nobody in a battle ever fired.
TEST_F(SoldierStepTest, TheFireTimerCountsDownToReadyAndStopsThere) {
    struct Case {
        std::int32_t start;
        std::int32_t steps;
        std::int32_t expected;
    };
    // The timer drops by 35 while it is 0 or more: 100 goes to 65, 30 and -5, then stays; 0 still
    // drops once, to -35, and -1 is left alone.
    const Case cases[] = {{100, 1, 65}, {100, 3, -5}, {100, 5, -5}, {0, 1, -kStepMs}, {-1, 4, -1}};
    for (const Case& c : cases) {
        battle::soldier& unit = Add(0, 0, 5, 5);
        unit.fire_timer = c.start;
        for (std::int32_t step = 0; step < c.steps; ++step) {
            update_soldier(unit, kStepMs);
        }
        EXPECT_EQ(unit.fire_timer, c.expected) << c.start << " after " << c.steps << " steps";
    }
}

} // namespace
} // namespace combat::test
