#include "ai/PlayerManager.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "gamedata/TypeTables.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "platform/fs/FileSystem.h"
#include "screens/BattleRoad.h"
#include "screens/LoadingBox.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/OrderScript.h"
#include "tools/battlerun/ScriptedBattle.h"

#include "tests/screens/support/ScreenRig.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FixtureFolder.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace battlerun {
namespace {

using testsupport::ShellQuoted;

// The main menu's first button, where the road into a battle begins; Next, which mission selection, the strategic map
// and the purchase have in one place; the purchase's first group on offer.
constexpr std::int32_t kMissionsX = 240;
constexpr std::int32_t kMenuButtonY = 685;
constexpr std::int32_t kNextX = 710;
constexpr std::int32_t kNextY = 686;
constexpr std::int32_t kAvailableX = 400;
// Mission selection's line of "Hill 108 Small", the fourth battle of the sorted list.
constexpr std::int32_t kListX = 400;
constexpr std::int32_t kSmallBattleY = screens::GameScreen::kListTop + 3 * 21 + 10;
constexpr std::int32_t kFirstLineY = screens::TaskForceScreen::kListTop + screens::TaskForceScreen::kLineHeight / 2;
constexpr const char* kBattle = "Hill 108 Small";
// The debriefing's leave button.
constexpr std::int32_t kLeaveX = 750;
constexpr std::int32_t kLeaveY = 685;
constexpr int kMostPasses = 200;
constexpr std::int32_t kFastest = 2;

// The orders of the road's battle: the person's one group bought is group 0, the computer's force follows it.
constexpr const char* kBoughtOrders = R"(0 0 move deploy 0 150 40
0 1 move deploy 1,2 90 330
5 start
15 0 move march 0 150 120
30 1 defend ambush 1 180 200
45 1 defend hide 2 100 240
60 0 attack fire 0 group 1
90 1 move assault 2 180 160
120 0 support barrage - 190 300
)";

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
    // The battle screen opens beneath the loading box, which the game closes as the battle fades in; the runner's
    // game has no such screen event, so the walk closes it there, and the battle screen comes on top.
    bool BattleScreenUp() {
        if (!PassUntil([] { return screens::inGameScreen.visible; })) {
            return false;
        }
        screens::CloseLoadingBox();
        return PassUntil([] { return OnTop(screens::inGameScreen); });
    }
    // Passes until the screen is on top and takes presses.
    bool Settled(const screens::Screen& screen) {
        return PassUntil(
            [&screen] { return OnTop(screen) && !screen.IsFading() && screen.action == screens::Screen::kNoAction; });
    }
    // The menu's first button, the battle chosen and Next on mission selection, Next on the strategic map, then the
    // first group on offer bought (the battle gives the person no force) and the purchase's Next.
    void ChooseMission() {
        rig_.Click(kMissionsX, kMenuButtonY);
        ASSERT_TRUE(Settled(screens::gameScreen));
        rig_.Click(kListX, kSmallBattleY);
        rig_.Click(kNextX, kNextY);
        ASSERT_TRUE(Settled(screens::strategicScreen));
        rig_.Click(kNextX, kNextY);
        ASSERT_TRUE(Settled(screens::taskForceScreen));
        rig_.Click(kAvailableX, kFirstLineY);
        rig_.Click(kNextX, kNextY);
    }
    // From the main menu's first button to the battle screen.
    void TakeTheRoad() {
        rig_.stack.CloseAll();
        rig_.stack.Open(&screens::mainMenuScreen, 0);
        rig_.Passes(14);
        ChooseMission();
        ASSERT_TRUE(BattleScreenUp());
    }

    // The order file's battle played along the road from its seed, as the runner plays it: its digest lines.
    std::vector<std::string> PlayTheRoadsBattle() {
        OrderScript script;
        std::string message;
        EXPECT_TRUE(ParseOrderScript(kBoughtOrders, script, message)) << message;
        std::vector<std::string> played;
        ScriptedBattle run(script, {150, 10, 7}, [&](const std::string& line) { played.push_back(line); });
        run.SeedGenerators();
        // Mission selection's fastest speed is the runner's turn length; the runner plays without a time limit.
        QN_AI::TheOptions.Get()->gameSpeed = kFastest;
        TakeTheRoad();
        QN_Net::NetManager& manager = *QN_Net::TheNetManager;
        EXPECT_EQ(manager.turnLength, QN_Net::NetManager::kDefaultTurnLength);
        manager.SetTimeLimit(0);
        run.Begin(manager);
        game_.FinishStep();
        for (int pass = 0; pass < 2 * 150 && !run.Done(); ++pass) {
            game_.Step();
        }
        EXPECT_TRUE(run.Done());
        run.End();
        return played;
    }
    // The force the person bought on the road: his slot and the purchase's rows, one group of each.
    static ScriptedForce BoughtForce() {
        const RVI::CPlayerManager& players = *RVI::thePlayerManager;
        ScriptedForce force{players.IsClient(), {}};
        const RVI::GroupList& bought = *players.GetPlayerGroups(force.player);
        for (std::int32_t entry = 0; entry < bought.GetTotal(); ++entry) {
            force.groups.push_back({bought.GetEntry(entry).groupType, 1});
        }
        return force;
    }
    // The same battle played by the runner in a process of its own, told the force the person bought.
    static std::vector<std::string> RunnersDigests() {
        const testsupport::FixtureFolder folder;
        folder.WriteFile("bought.txt", FormatForceLine(BoughtForce()) + "\n" + kBoughtOrders);
        const testsupport::CommandOutput runner =
            testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " + ShellQuoted(testsupport::ProgramDataSet()) +
                                    " 'Hill 108 Small' 150 10 " + ShellQuoted(folder.PathOf("bought.txt")) + " 7");
        EXPECT_EQ(runner.status, 0) << runner.text;
        return testsupport::DigestLines(runner.text);
    }
    // The debriefing, opened as the battle screen opens it when the battle ends, and its leave button: back to the menu
    // with the battle freed.
    void LeaveThroughTheDebriefing() {
        rig_.stack.CloseAll();
        rig_.stack.Open(&screens::debriefingScreen, 0);
        rig_.Passes(14);
        rig_.Click(kLeaveX, kLeaveY);
        ASSERT_TRUE(PassUntil([] { return OnTop(screens::mainMenuScreen); }));
    }

    HeadlessGame game_;
    screens::test::ScreenRig rig_;
};

// The menu's first button leads through mission selection, the strategic map and the purchase into the battle:
// "Hill 108 Small", chosen from the list, is the current campaign of single play, the person holds what was
// bought and the computer what it bought, the loading box shows for one update before the battle is made, and the
// battle screen opens with the deployment phase requested, which takes effect at the first frame boundary once the
// battle screen runs the turns.
TEST_F(RoadIntoBattleTest, TheMenusFirstButtonTakesTheRoadIntoTheBattle) {
    rig_.stack.Open(&screens::mainMenuScreen, 0);
    rig_.Passes(14);
    ChooseMission();
    ASSERT_TRUE(screens::messageBoxScreen.visible) << "the loading box";
    EXPECT_TRUE(screens::taskForceScreen.loaded);
    EXPECT_FALSE(shell::BattleCreated) << "the box is drawn once before the battle is made";
    rig_.Pass();
    EXPECT_TRUE(shell::BattleCreated);
    ASSERT_TRUE(PassUntil([] { return screens::inGameScreen.visible; }));
    EXPECT_TRUE(screens::messageBoxScreen.visible) << "the loading box stays over the battle screen until it fades in";
    ASSERT_TRUE(BattleScreenUp());
    EXPECT_FALSE(screens::messageBoxScreen.visible);
    EXPECT_FALSE(screens::taskForceScreen.loaded) << "every window closed before the battle screen opened";
    EXPECT_EQ(shell::ScreenState, screens::kBattleState);

    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->GetKind(), RV_GameSystem::kBattleFile);
    EXPECT_NE(std::string(campaign->GetFileName().ToChars()).find("hill 108 small.btl"), std::string::npos)
        << campaign->GetFileName().ToChars();
    const RVI::CPlayerManager& players = *RVI::thePlayerManager;
    EXPECT_FALSE(players.IsNetworkGame());
    ASSERT_EQ(players.GetPlayerCount(), 2);
    const std::int32_t human = players.IsClient();
    EXPECT_EQ(players.GetPlayerGroups(human)->GetTotal(), 1) << "the group bought";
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
    ASSERT_TRUE(BattleScreenUp());
    EXPECT_TRUE(manager.turnClockRunning);
    EXPECT_EQ(manager.turn, 0);
}

// A battle that cannot be made (its world is missing) is not entered: the purchase says so, no battle screen opens and
// nothing is announced as loaded; the player is left on the purchase, whose Back leads to the strategic map.
TEST_F(RoadIntoBattleTest, ABattleThatCannotBeMadeIsReportedAndThePurchaseStays) {
    const QN_Util::RefPtr<RV_GameSystem::Campaign> campaign =
        RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kBattleFile, false, kBattle);
    ASSERT_TRUE(campaign);
    const std::string world = campaign->GetWorldFilePath().ToChars();
    const std::string hidden = world + ".hidden";
    ASSERT_TRUE(platform::fs::RenameFile(world, hidden)) << world;
    rig_.stack.Open(&screens::mainMenuScreen, 0);
    rig_.Passes(14);
    ChooseMission();
    rig_.Passes(30);
    platform::fs::RenameFile(hidden, world);
    EXPECT_FALSE(shell::BattleCreated);
    EXPECT_FALSE(OnTop(screens::inGameScreen));
    EXPECT_TRUE(screens::taskForceScreen.loaded);
    EXPECT_TRUE(screens::messageBoxScreen.visible);
    EXPECT_EQ(screens::taskForceScreen.action, screens::Screen::kNoAction);
    EXPECT_TRUE(QN_Net::TheNetManager->keepAliveEnabled);
    for (const QN_Net::EventQueue& queue : QN_Net::TheNetManager->queues) {
        for (const QN_Util::RefPtr<QN_Net::Event>& event : queue.Events()) {
            EXPECT_NE(event->GetClassInfo(), &QN_Net::EventDataLoaded::classInfo) << "announced as loaded";
        }
    }
}

// The road's battle fields the group the person bought, not the battle file's list of his side, and the runner told
// that force by the order file's force line makes the same battle: played from the same seed with the same orders,
// it gives the runner's digests, step for step.
TEST_F(RoadIntoBattleTest, TheRoadsBattlePlaysAsTheRunnersDoes) {
    const std::vector<std::string> played = PlayTheRoadsBattle();
    const ScriptedForce bought = BoughtForce();
    ASSERT_EQ(bought.groups.size(), 1u);
    const RVI::GroupList& fileList =
        RV_GameSystem::CurrentCampaign->GetGroupList(RVI::thePlayerManager->GetPlayerSide(bought.player));
    ASSERT_GT(fileList.GetTotal(), 1) << "the file's list differs from the force bought";
    std::vector<battle::GroupTypeId> fielded;
    for (battle::GroupIndex index = 0; index < battle::scenario_instance->group_count; ++index) {
        if (battle::group_at(index)->player_slot == bought.player) {
            fielded.push_back(battle::group_at(index)->type_id);
        }
    }
    const battle::GroupTypeId boughtType =
        (*battle::group_type(bought.groups[0].row))[RV_GameSystem::group_slot::kTypeId];
    EXPECT_EQ(fielded, std::vector<battle::GroupTypeId>{boughtType});
    EXPECT_EQ(played.size(), 30u);
    EXPECT_EQ(played, RunnersDigests());
}

// A battle played after another in the same process is made and played as a fresh runner makes and plays it: nothing
// of the first (turns, queues, generators, the opponent's and the players' state) reaches the second's digests.
TEST_F(RoadIntoBattleTest, TheSecondBattlePlaysAsAFreshRunnersDoes) {
    PlayTheRoadsBattle();
    LeaveThroughTheDebriefing();
    EXPECT_EQ(PlayTheRoadsBattle(), RunnersDigests());
}

} // namespace
} // namespace battlerun
