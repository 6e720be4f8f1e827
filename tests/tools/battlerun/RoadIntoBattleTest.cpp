#include "ai/PlayerManager.h"
#include "battle/records/Scenario.h"
#include "gamedata/Campaign.h"
#include "net/NetManager.h"
#include "platform/fs/FileSystem.h"
#include "screens/BattleRoad.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/input/KeyCodes.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/OrderScript.h"
#include "tools/battlerun/ScriptedBattle.h"

#include "tests/screens/support/ScreenRig.h"
#include "tests/support/CommandOutput.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace battlerun {
namespace {

using testsupport::ShellQuoted;

// The main menu's first button, where the road into a battle begins, and mission selection's Next.
constexpr std::int32_t kMissionsX = 240;
constexpr std::int32_t kMenuButtonY = 685;
constexpr std::int32_t kNextX = 710;
constexpr std::int32_t kNextY = 686;
// The debriefing's leave button.
constexpr std::int32_t kLeaveX = 750;
constexpr std::int32_t kLeaveY = 685;
constexpr int kMostPasses = 200;

// The game without a window in the test's own process, with a window stack, a mouse and a keyboard for its screens.
// The stack's passes run the screens alone, as the front end runs before a battle's turns begin.
class RoadIntoBattleTest : public testing::Test {
protected:
    void SetUp() override {
        std::string message;
        ASSERT_TRUE(game_.Start(testsupport::ProgramDataSet(), message)) << message;
    }

    static bool OnTop(const shell::GameWindowClass& window) { return screens::test::ScreenRig::OnTop(window); }
    bool PassUntil(const std::function<bool()>& done) {
        for (int pass = 0; pass < kMostPasses && !done(); ++pass) {
            rig_.Pass();
        }
        return done();
    }
    void PressEscape() { keyboard_.PressFor(rig_, shell::KeyEscape); }
    // The menu's first button, then Next on mission selection once it has faded in.
    void ChooseMission() {
        rig_.Click(kMissionsX, kMenuButtonY);
        ASSERT_TRUE(PassUntil([] { return OnTop(screens::gameScreen) && !screens::gameScreen.IsFading(); }));
        rig_.Click(kNextX, kNextY);
    }
    // From the main menu's first button to the battle screen.
    void TakeTheRoad() {
        rig_.stack.CloseAll();
        rig_.stack.Open(&screens::mainMenuScreen, 0);
        rig_.Passes(14);
        ChooseMission();
        ASSERT_TRUE(PassUntil([] { return OnTop(screens::inGameScreen); }));
    }

    HeadlessGame game_;
    screens::test::ScreenRig rig_;
    screens::test::ScreenKeyboard keyboard_;
};

// The menu's first button leads through the road's stand-in into the battle: "Hill 108 Small" is the current
// campaign of single play, each player holds a force (the person the battle's own list, the computer what it bought),
// the loading box shows for one update before the battle is made, and the battle screen opens with the deployment
// phase requested, which takes effect at the first frame boundary once the battle screen runs the turns.
TEST_F(RoadIntoBattleTest, TheMenusFirstButtonTakesTheRoadIntoTheBattle) {
    rig_.stack.Open(&screens::mainMenuScreen, 0);
    rig_.Passes(14);
    ChooseMission();
    ASSERT_TRUE(PassUntil([] { return screens::messageBoxScreen.visible; })) << "the loading box";
    EXPECT_TRUE(screens::strategicScreen.loaded);
    EXPECT_FALSE(shell::BattleCreated) << "the box is drawn once before the battle is made";
    rig_.Pass();
    EXPECT_TRUE(shell::BattleCreated);
    ASSERT_TRUE(PassUntil([] { return OnTop(screens::inGameScreen); }));
    EXPECT_FALSE(screens::messageBoxScreen.visible);
    EXPECT_FALSE(screens::strategicScreen.loaded) << "every window closed before the battle screen opened";
    EXPECT_EQ(shell::ScreenState, screens::kBattleState);

    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->GetKind(), RV_GameSystem::kBattleFile);
    EXPECT_NE(std::string(campaign->GetFileName().ToChars()).find("Hill 108 Small.btl"), std::string::npos)
        << campaign->GetFileName().ToChars();
    const RVI::CPlayerManager& players = *RVI::thePlayerManager;
    EXPECT_FALSE(players.IsNetworkGame());
    ASSERT_EQ(players.GetPlayerCount(), 2);
    const std::int32_t human = players.IsClient();
    EXPECT_EQ(players.GetPlayerGroups(human)->GetTotal(),
              campaign->GetReserveList(players.GetPlayerSide(human)).GetTotal());
    EXPECT_GT(players.GetPlayerGroups(1 - human)->GetTotal(), 0) << "the computer bought its force";
    ASSERT_NE(battle::scenario_instance, nullptr);
    EXPECT_GT(battle::scenario_instance->group_count, 0);

    QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    EXPECT_EQ(manager.requestedPhase, QN_Net::Event::kDeploymentPhase);
    EXPECT_TRUE(manager.keepAliveEnabled) << "off only while the battle loaded";
    manager.turnClockRunning = true;
    for (int step = 0; step < kMostPasses && manager.phase != QN_Net::Event::kDeploymentPhase; ++step) {
        game_.Step();
    }
    EXPECT_EQ(manager.phase, QN_Net::Event::kDeploymentPhase);
}

// The debriefing, opened as the battle screen opens it when the battle ends, takes the results of the battle it
// follows; its leave button frees the battle and returns to the menu, and the road then makes the next battle, whose
// results the debriefing takes afresh.
TEST_F(RoadIntoBattleTest, TheDebriefingFreesTheBattleAndReturnsToTheMenu) {
    for (int round = 0; round < 2; ++round) {
        TakeTheRoad();
        ASSERT_NE(battle::scenario_instance, nullptr);
        EXPECT_FALSE(shell::BattleDebriefed) << "a new battle is debriefed afresh";
        rig_.stack.CloseAll();
        rig_.stack.Open(&screens::debriefingScreen, 0);
        rig_.Passes(14);
        EXPECT_TRUE(shell::BattleDebriefed);
        EXPECT_NE(battle::scenario_instance, nullptr) << "the debriefing reads the battle it follows";
        rig_.Click(kLeaveX, kLeaveY);
        ASSERT_TRUE(PassUntil([] { return OnTop(screens::mainMenuScreen); })) << round;
        EXPECT_EQ(battle::scenario_instance, nullptr) << round;
        EXPECT_FALSE(shell::BattleCreated) << round;
    }
}

// The turns a battle before left running stop while the road makes the next battle, and the battle screen starts
// them afresh from turn 0.
TEST_F(RoadIntoBattleTest, TheRoadStopsTheTurnsTheBattleScreenStartsAfresh) {
    QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    manager.turnClockRunning = true;
    manager.turn = 500;
    rig_.stack.CloseAll();
    rig_.stack.Open(&screens::mainMenuScreen, 0);
    rig_.Passes(14);
    ChooseMission();
    ASSERT_TRUE(PassUntil([] { return battle::scenario_instance != nullptr; }));
    EXPECT_FALSE(manager.turnClockRunning);
    ASSERT_TRUE(PassUntil([] { return OnTop(screens::inGameScreen); }));
    EXPECT_TRUE(manager.turnClockRunning);
    EXPECT_EQ(manager.turn, 0);
}

// A battle that cannot be made (its world is missing) is not entered: the road says so, no battle screen opens, and Esc
// leaves for the main menu.
TEST_F(RoadIntoBattleTest, ABattleThatCannotBeMadeIsReportedAndLeftForTheMenu) {
    const QN_Util::RefPtr<RV_GameSystem::Campaign> campaign =
        RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kBattleFile, false, screens::kRoadBattle);
    ASSERT_TRUE(campaign);
    const std::string world = campaign->GetWorldFilePath().ToChars();
    const std::string hidden = world + ".hidden";
    ASSERT_TRUE(platform::fs::RenameFile(world, hidden)) << world;
    rig_.stack.Open(&screens::mainMenuScreen, 0);
    rig_.Passes(14);
    ChooseMission();
    const bool failed = PassUntil([] { return screens::strategicScreen.failed; });
    rig_.Passes(30);
    platform::fs::RenameFile(hidden, world);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(shell::BattleCreated);
    EXPECT_TRUE(OnTop(screens::strategicScreen)) << "no battle screen, and the loading box closed";
    EXPECT_EQ(std::string(screens::strategicScreen.PurposeText().ToChars()),
              "The battle \"Hill 108 Small\" could not be loaded");
    PressEscape();
    EXPECT_TRUE(PassUntil([] { return OnTop(screens::mainMenuScreen); }));
}

// The road makes its battle exactly as the headless runner makes it: played from the same seed with the same orders,
// it gives the runner's digests, step for step.
TEST_F(RoadIntoBattleTest, TheRoadsBattlePlaysAsTheRunnersDoes) {
    const std::string orders = std::string(TAVO_DATA_DIR) + "/orders/hill 108 small.txt";
    OrderScript script;
    std::string message;
    ASSERT_TRUE(ReadOrderScript(orders, script, message)) << message;
    std::vector<std::string> played;
    ScriptedBattle run(script, {150, 10, 7}, [&](const std::string& line) { played.push_back(line); });
    run.SeedGenerators();
    TakeTheRoad();
    run.Begin(*QN_Net::TheNetManager);
    game_.FinishStep();
    for (int pass = 0; pass < 2 * 150 && !run.Done(); ++pass) {
        game_.Step();
    }
    ASSERT_TRUE(run.Done());
    run.End();

    const testsupport::CommandOutput runner =
        testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " + ShellQuoted(testsupport::ProgramDataSet()) +
                                " 'Hill 108 Small' 150 10 " + ShellQuoted(orders) + " 7");
    ASSERT_EQ(runner.status, 0) << runner.text;
    EXPECT_EQ(played.size(), 30u);
    EXPECT_EQ(played, testsupport::DigestLines(runner.text));
}

} // namespace
} // namespace battlerun
