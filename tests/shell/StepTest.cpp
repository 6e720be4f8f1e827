#include "shell/Step.h"

#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"

#include <gtest/gtest.h>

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
    std::vector<std::string> passes;
};

class NetworkPlay : public NetServices {
public:
    bool NetworkGame() const override { return true; }
};

using Passes = std::vector<std::string>;

TEST(StepTest, TheGroupStatusFollowsEachSpottingPassAndLostestSpotsEveryStepOnlyOffline) {
    RecordingBattle battle;
    const QN_Util::ScopedInstall useBattle(battleServices, static_cast<BattleServices&>(battle));
    BattleCreated = true;
    BattleWorldLoaded = true;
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
    const Case cases[] = {
        {"between spotting periods", 0, false, plain},
        {"lostest on", 1, false, spotting},
        {"lostest on in a network game", 1, true, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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

} // namespace
} // namespace shell
