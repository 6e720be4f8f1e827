/*
 * Checks which battle passes a step runs, in what order and how often. Recording services are
 * installed in place of the battle, network and combat ones and write down or count their calls,
 * while the tests set the global battle flags and put them back at the end. UpdateStep is called
 * where only the battle's passes matter, and RunStep where the network service must follow them.
 * Spotting depends on timers owned by the battle object and read against a hand-set game clock.
 */
#include "shell/Step.h"

#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "util/GameClock.h"
#include "util/GameTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace shell {
namespace {

// A started battle that writes down the passes the step runs, in order.
class RecordingBattle : public BattleServices {
public:
    bool ScenarioExists() const override { return true; }
    bool BattleStarted() const override { return true; }
    void SpottingPass() override { passes.push_back("spot"); }
    void UpdateGroupStatus() override { passes.push_back("status"); }
    void UpdateSoldiers() override { passes.push_back("soldiers"); }
    void TickActionTimers(float) override { passes.push_back("timers"); }
    void UpdateAi() override { passes.push_back("ai"); }
    QN_Util::GameTimer* SpottingTimer() override { return &spotting; }
    QN_Util::GameTimer* RegionTimer() override { return &region; }
    std::vector<std::string> passes;
    // A timer made with 0 has already expired, so both are due on the first step. They live in the
    // battle object, so a new battle starts with fresh ones.
    QN_Util::GameTimer spotting{0};
    QN_Util::GameTimer region{0};
};

class NetworkPlay : public NetServices {
public:
    bool NetworkGame() const override { return true; }
};

// The network service, writing itself down among the battle's passes.
class RecordingNet : public NetServices {
public:
    // Keeps a reference to the battle's own list, so that both write into one sequence; the battle
    // must outlive it.
    explicit RecordingNet(std::vector<std::string>& passes) : passes_(passes) {}
    void UpdateNet() override { passes_.push_back("net"); }

private:
    std::vector<std::string>& passes_;
};

class RecordingCombat : public CombatServices {
public:
    void MarkAllOccupancy() override { ++regionPasses; }
    int regionPasses = 0;
};

class ManualClock : public QN_Util::GameClock {
public:
    std::int32_t GameClockMilliseconds() const override { return ms; }
    std::int32_t ms = 0;
};

using Passes = std::vector<std::string>;

TEST(StepTest, TheGroupStatusFollowsEachSpottingPassAndLostestSpotsEveryStepOnlyOffline) {
    RecordingBattle battle;
    const QN_Util::ScopedInstall useBattle(battleServices, static_cast<BattleServices&>(battle));
    BattleCreated = true;
    BattleWorldLoaded = true;
    // When spotting is due, its two passes come ahead of the three that run on every step.
    const Passes spotting{"spot", "status", "soldiers", "timers", "ai"};
    const Passes plain{"soldiers", "timers", "ai"};
    // The spotting timer starts expired; without a game clock it then never runs out again.
    UpdateStep(35);
    EXPECT_EQ(battle.passes, spotting);

    NetworkPlay network;
    struct Case {
        const char* what;
        std::int32_t lostest;
        bool networkGame;
        const Passes& passes;
    };
    // These rows rely on the step above having used up the expired timer; otherwise the first
    // would spot as well.
    const Case cases[] = {
        {"between spotting periods", 0, false, plain},
        {"lostest on", 1, false, spotting},
        {"lostest on in a network game", 1, true, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The network is installed only for the row that asks for it, and removed after the step
        // only if that succeeded, so the other rows run offline.
        const bool installed = c.networkGame && netServices.Install(network);
        SpottingEveryStep = c.lostest;
        battle.passes.clear();
        UpdateStep(35);
        EXPECT_EQ(battle.passes, c.passes);
        if (installed) {
            netServices.Remove(network);
        }
    }
    SpottingEveryStep = 0;
    BattleCreated = false;
    BattleWorldLoaded = false;
}

// The frame of orders the network service executes acts from the next step's passes on, on every machine alike.
TEST(StepTest, AStepRunsTheBattlesPassesThenTheNetworkService) {
    RecordingBattle battle;
    const QN_Util::ScopedInstall useBattle(battleServices, static_cast<BattleServices&>(battle));
    RecordingNet net(battle.passes);
    const QN_Util::ScopedInstall useNet(netServices, static_cast<NetServices&>(net));
    BattleCreated = true;
    BattleWorldLoaded = true;
    RunStep(35);
    EXPECT_EQ(battle.passes, (Passes{"spot", "status", "soldiers", "timers", "ai", "net"}));
    BattleCreated = false;
    BattleWorldLoaded = false;
}

// A machine that played a battle before must run the next one's passes on the same steps as one that did not.
TEST(StepTest, EachBattleRunsBothPassesOnItsFirstStepAndThenByItsOwnTimers) {
    ManualClock clock;
    const QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> useClock(QN_Util::gameClock, clock);
    RecordingCombat combat;
    const QN_Util::ScopedInstall useCombat(combatServices, static_cast<CombatServices&>(combat));
    BattleCreated = true;
    BattleWorldLoaded = true;
    const auto spottings = [](const RecordingBattle& battle) { return std::ranges::count(battle.passes, "spot"); };
    constexpr std::int32_t kStepMs = 35;
    const auto play = [&](std::int32_t steps) {
        for (std::int32_t step = 0; step < steps; ++step) {
            // The step runs before the clock moves, so the first one sees the current time and the
            // nth sees (n - 1) * 35 ms more.
            UpdateStep(kStepMs);
            clock.ms += kStepMs;
        }
    };
    {
        RecordingBattle first;
        const QN_Util::ScopedInstall useFirst(battleServices, static_cast<BattleServices&>(first));
        // At 0, 525 and 1050 ms of the game clock.
        play(31);
        EXPECT_EQ(spottings(first), 3);
        EXPECT_EQ(combat.regionPasses, 1);
    }
    RecordingBattle next;
    const QN_Util::ScopedInstall useNext(battleServices, static_cast<BattleServices&>(next));
    // The clock is at 31 * 35 = 1085 ms. A timer carried over from the first battle, last used at
    // 1050, would not be due yet.
    play(1);
    EXPECT_EQ(spottings(next), 1) << "the next battle spots on its first step";
    EXPECT_EQ(combat.regionPasses, 2) << "and marks its regions";
    // The fifteenth of these steps is at 1085 + 525 = 1610 ms, past the 1585 at which spotting is
    // due; the one before, at 1575, is too early.
    play(15);
    EXPECT_EQ(spottings(next), 2) << "then every 500 ms of its own";
    BattleCreated = false;
    BattleWorldLoaded = false;
}

} // namespace
} // namespace shell
