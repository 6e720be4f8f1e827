/*
 * Checks the battle's bank of countdown timers: when a repeating timer runs, how one-shot timers
 * free their slots, what a full bank does, and that the countdowns count towards the battle hash.
 * The bank is one global object, so the fixture resets it before and after each test. Timers are
 * started from numbered templates, each with a time, a callback and a repeat setting. Template 0
 * is the square refresh, whose runs are counted in a global because the callback carries no data
 * of its own.
 */
#include "battle/records/ActionTimers.h"
#include "battle/ShellBattle.h"
#include "battle/records/BattleState.h"
#include "battle/records/IdleSequences.h"
#include "battle/records/Scenario.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace battletest {
namespace {

using battle::ActionTimers;

// How often the square refresh the bank was given has run.
int refreshes = 0;

void CountRefresh(std::int32_t /*unused*/) {
    ++refreshes;
}

class ActionTimersTest : public testing::Test {
protected:
    void SetUp() override {
        battle::action_timers.Reset();
        refreshes = 0;
    }
    void TearDown() override { battle::action_timers.Reset(); }

    // The ticks of 35 ms at which the square refresh ran.
    std::vector<int> RefreshTicks(int ticks) {
        std::vector<int> at;
        for (int tick = 1; tick <= ticks; ++tick) {
            const int before = refreshes;
            shell.TickActionTimers(0.035f);
            // Compared after each tick, so a tick is listed once however often the refresh ran in
            // it.
            if (refreshes > before) {
                at.push_back(tick);
            }
        }
        return at;
    }

    // Ticks come as the shell's step, in seconds.
    battle::ShellBattle shell;
};

TEST_F(ActionTimersTest, TheSquareRefreshRunsAtTick58AndEvery58thAfter) {
    battle::set_up_timed_actions(&CountRefresh);
    // The countdown is 2000 ms: 57 ticks make 1995, the 58th makes 2030. The 30 ms over are not
    // carried on, or the second run would come at tick 115 and not 116.
    EXPECT_EQ(RefreshTicks(175), (std::vector<int>{58, 116, 174}));
    // Tick 174 set the timer back to its full 2000, and tick 175 took off 35.
    EXPECT_EQ(battle::action_timers.slots[0].remaining, 2000 - 35);
}

TEST_F(ActionTimersTest, EverySetUpStartsFromAnEmptyBankWithOneRefreshTimer) {
    ActionTimers& bank = battle::action_timers;
    // Whatever ran before: a busy bank half-way through its countdowns.
    bank.InitTemplates(&CountRefresh);
    for (int started = 0; started < 25; ++started) {
        bank.Start(0);
    }
    // 700 ms is less than the 2000 ms countdown, so every timer is left part-way.
    bank.Tick(700);
    EXPECT_EQ(bank.count, ActionTimers::kSlots);

    battle::scenario battleState;
    for (int setUp = 0; setUp < 4; ++setUp) {
        // Either creation resets the battle before its set-up, as often as the machine went through them.
        battle::reset_for_setup(battleState, &CountRefresh);
        EXPECT_EQ(bank.count, 1);
        EXPECT_EQ(std::ranges::count(bank.slots, ActionTimers::kFree, &ActionTimers::Slot::id),
                  ActionTimers::kSlots - 1);
        // Running exactly at tick 58 shows a full countdown, with nothing left over from the busy
        // bank or the round before.
        EXPECT_EQ(RefreshTicks(58), (std::vector<int>{58}));
    }
}

TEST_F(ActionTimersTest, AOneShotTimerFreesItsSlotAndAFullBankTakesOverSlotZero) {
    ActionTimers& bank = battle::action_timers;
    int calls = 0;
    // The callback is a plain function pointer, so the lambda may capture nothing and reaches the
    // local count through this static.
    static int* counter = nullptr;
    counter = &calls;
    bank.templates[7] = {100, [](std::int32_t) { ++*counter; }, 0};
    bank.InitTemplates(&CountRefresh);
    EXPECT_EQ(bank.Start(0), 0);
    EXPECT_EQ(bank.Start(7), 1);
    EXPECT_EQ(bank.Start(7), 2);
    // 101 ms ends both 100 ms timers, while the refresh in slot 0 still has most of its 2000 ms
    // left.
    bank.Tick(101);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bank.count, 1);
    EXPECT_EQ(bank.slots[1].id, ActionTimers::kFree);
    EXPECT_EQ(bank.slots[1].remaining, -1);
    // Slots 1 and 2 are both free, and the lowest is taken.
    EXPECT_EQ(bank.Start(7), 1);

    while (bank.count < ActionTimers::kSlots) {
        bank.Start(0);
    }
    // A full bank refuses nothing: the new timer replaces whatever slot 0 held, here the refresh,
    // and the count stays the same.
    EXPECT_EQ(bank.Start(7), 0);
    EXPECT_EQ(bank.count, ActionTimers::kSlots);
    EXPECT_EQ(bank.slots[0].template_index, 7);
    // The first index past the templates starts nothing and answers kFree.
    EXPECT_EQ(bank.Start(ActionTimers::kTemplates), ActionTimers::kFree);
}

TEST_F(ActionTimersTest, TheBankJoinsTheBattleHash) {
    battle::scenario battleState;
    const auto hash = [&battleState] {
        QN_Util::StateHasher hasher;
        battleState.AddToStateHash(hasher);
        return hasher.Value();
    };
    battle::set_up_timed_actions(&CountRefresh);
    const std::uint64_t started = hash();
    battle::action_timers.Tick(35);
    // Only the bank was ticked; the scenario object itself was not touched, so the change must
    // come from the timers.
    EXPECT_NE(hash(), started);
}

} // namespace
} // namespace battletest
