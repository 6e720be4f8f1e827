#include "ai/PlayerManager.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/TeamRecord.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "gamedata/TypeTables.h"
#include "net/ControlEvents.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PathResolver.h"
#include "screens/ClientCancel.h"
#include "screens/DebriefingResults.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/TextEdit.h"
#include "tests/battle/records/support/LoadedBattle.h"
#include "tests/net/support/NetMachine.h"
#include "tests/screens/support/ScreenRig.h"
#include "tools/datakit/scenarios/Hill108Battles.h"
#include "tools/datakit/screens/DebriefingPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace screens {
namespace {

using Debriefing = DebriefingScreen;
using QN_Util::String;

constexpr const char* kOperationSaves = "game/save/operations";

// The local side's outcome on the campaign's scale, its text and its step; the pictures by side and level; the points
// as shown.
TEST(DebriefingResultsTest, OutcomesPicturesAndPoints) {
    const struct {
        std::int32_t side;
        std::int32_t allied;
        std::int32_t axis;
        bool advances;
        bool hasText;
        std::int32_t level;
    } outcomes[] = {
        {0, 4, 0, true, true, 0},  {0, 0, 4, true, true, 4},  {0, 3, 1, true, true, 1},
        {1, 0, 4, true, true, 4},  {1, 3, 1, true, true, 1},  {0, -1, 2, true, false, 2},
        {0, 5, 2, true, false, 2}, {1, 2, 7, true, false, 2}, {2, 4, 0, false, false, 2},
    };
    for (const auto& o : outcomes) {
        const debriefing::Outcome outcome = debriefing::OutcomeFor(o.side, o.allied, o.axis);
        const std::string what = std::to_string(o.side) + " " + std::to_string(o.allied) + " " + std::to_string(o.axis);
        EXPECT_EQ(outcome.advances, o.advances) << what;
        EXPECT_EQ(outcome.hasText, o.hasText) << what;
        EXPECT_EQ(outcome.level, o.level) << what;
    }
    const struct {
        std::int32_t side;
        std::int32_t level;
        const char* picture;
    } pictures[] = {
        {0, 4, "Debriefing\\Allied_Major_Victory.bmp"},
        {0, 2, "Debriefing\\Allied_Draw.bmp"},
        {1, 0, "Debriefing\\Axis_Major_Defeat.bmp"},
        {1, 3, "Debriefing\\Axis_Minor_Victory.bmp"},
        {0, -1, ""},
        {1, 5, ""},
    };
    for (const auto& p : pictures) {
        EXPECT_EQ(std::string(debriefing::ResultPicture(p.side, p.level).ToChars()), p.picture);
    }
    for (const auto& [points, shown] : {std::pair{0, 0}, {9999, 9999}, {10000, 9999}, {250000, 9999}}) {
        EXPECT_EQ(debriefing::ShownPoints(points), shown);
    }
}

// The debriefing over a battle of the data set's tables, with the player manager's two slots (the local player on
// the Allied side), the options of an operation and one machine's network manager in single play.
class DebriefingScreenTest : public battletest::LoadedBattleTest {
protected:
    DebriefingScreenTest() {
        shell::BattleDebriefed = false;
        options_->gameType = RV_GameSystem::kOperationFile;
        options_->saveName = "default";
        Players().CreatePlayers();
        Players().SetPlayerSide(0, 0);
        Players().SetPlayerSide(1, 1);
        // The Axis lost: an Allied major victory.
        Battle().losing_side = 1;
    }
    ~DebriefingScreenTest() override {
        rig_.stack.CloseAll();
        Players().SetupSinglePlayer();
        RV_GameSystem::CurrentCampaign = nullptr;
        shell::BattleDebriefed = false;
    }

    static RVI::CPlayerManager& Players() { return *RVI::thePlayerManager; }
    // The campaign of a definition file, current and held by the test.
    void Play(std::int32_t gameType, const char* name) {
        campaign_ = RV_GameSystem::LoadCampaignByGameType(gameType, false, name);
        ASSERT_TRUE(campaign_);
        RV_GameSystem::CurrentCampaign = campaign_;
    }
    void Open() {
        rig_.stack.Open(&debriefingScreen, 0);
        rig_.Passes(14);
        ASSERT_FALSE(debriefingScreen.IsFading());
    }
    // The host of a network game, debriefed after an operation's battle, asks for the next battle.
    void AskForTheNextBattleAsHost() {
        Play(RV_GameSystem::kOperationFile, "CounterAttack");
        Players().SetupHost();
        Open();
        ClickGadget(Debriefing::kNextBattle);
        rig_.Pass();
    }
    void ClickGadget(std::int32_t index) {
        const QN_UI::GadgetRect rect = debriefingScreen.GetGadget(static_cast<std::size_t>(index))->rect;
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    static QN_UI::Gadget& GadgetAt(std::int32_t index) {
        return *debriefingScreen.GetGadget(static_cast<std::size_t>(index));
    }
    static std::string TextOf(std::int32_t index) {
        return static_cast<QN_UI::TextEdit&>(GadgetAt(index)).GetText().ToChars();
    }
    // Passes until the window is on top, at most two seconds' worth.
    bool PassUntilOnTop(const shell::GameWindowClass& window) {
        for (int pass = 0; pass < 60 && !test::ScreenRig::OnTop(window); ++pass) {
            rig_.Pass();
        }
        return test::ScreenRig::OnTop(window);
    }
    std::int32_t CurrentBattle() const { return campaign_->GetOperation(0)->GetCurrentBattleIndex(); }
    // The operations' save folder replaced by a file, so that no save can be written there.
    void BlockSaves() const {
        std::filesystem::remove_all(kOperationSaves);
        fixture_.WriteFile(kOperationSaves, "not a folder");
        platform::fs::ForgetAllFolders();
    }
    void UnblockSaves() const {
        std::filesystem::remove(kOperationSaves);
        platform::fs::ForgetAllFolders();
    }
    static std::vector<std::string> Saves() { return platform::fs::ListFiles(kOperationSaves, "*.sav"); }
    // The next battle asked for with no save possible: the failure told, the screen and the battle kept, the box
    // closed again and the screen taking clicks.
    void FailTheNextBattle() {
        Play(RV_GameSystem::kOperationFile, "CounterAttack");
        Open();
        BlockSaves();
        ClickGadget(Debriefing::kNextBattle);
        debriefingScreen.OnContinueOp();
        rig_.Passes(30);
        EXPECT_TRUE(BoxSays(Debriefing::kSaveFailedText));
        EXPECT_TRUE(test::ScreenRig::IsOpen(debriefingScreen));
        EXPECT_NE(battle::scenario_instance, nullptr);
        EXPECT_EQ(Players().GetPlayerCount(), 2);
        messageBoxScreen.Close();
        rig_.Passes(30);
        ASSERT_FALSE(debriefingScreen.IsFading());
    }
    std::size_t Queued() const { return machine_.Queued<QN_Net::EventContinueOp>().size(); }
    static bool BoxSays(const char* text) {
        return messageBoxScreen.IsShown() && std::string(messageBoxScreen.text.ToChars()) == text;
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    nettest::RoleMachine machine_;
    QN_Net::ActiveManager active_{machine_.machine.manager};
    test::ScreenRig rig_;
    QN_Util::RefPtr<RV_GameSystem::Campaign> campaign_;
};

// The first opening after a battle shows both results, the local side's text and steps the operation on; opening it
// again after the roster, before the phase has changed, shows the same and steps nothing.
TEST_F(DebriefingScreenTest, TheCampaignStepsOnceHoweverOftenTheScreenOpens) {
    Play(RV_GameSystem::kOperationFile, "CounterAttack");
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Open();
        EXPECT_EQ(debriefingScreen.alliedLevel, RVI::CPlayerManager::kMajorVictory);
        EXPECT_EQ(debriefingScreen.axisLevel, RVI::CPlayerManager::kMajorDefeat);
        EXPECT_EQ(TextOf(Debriefing::kVictoryText), (*datakit::Hill108LargeBattle().victoryTexts)[0][0]);
        EXPECT_EQ(std::string(GadgetAt(Debriefing::kAlliedResult).GetStateBitmap(0)->fileName.ToChars()),
                  "Debriefing\\Allied_Major_Victory.bmp");
        EXPECT_EQ(TextOf(Debriefing::kAlliedPoints), "0");
        EXPECT_EQ(CurrentBattle(), 1) << "the large battle won leads to the medium one";
        EXPECT_FALSE(campaign_->IsFinished());
        EXPECT_TRUE(GadgetAt(Debriefing::kNextBattle).enabled);
        EXPECT_FALSE(GadgetAt(Debriefing::kPlate).hidden);
        EXPECT_EQ(machine_.machine.manager.requestedPhase, QN_Net::Event::kDebriefingPhase);
        rig_.stack.CloseAll();
        rig_.stack.Open(&soldierDetailScreen, 0);
    }
    EXPECT_EQ(campaign_->GetResults().size(), 1u);
}

// Each vehicle row's label on the page names what the row counts: every group type of the data set that brings a
// vehicle, its vehicle lost, counts in the row under the other side's result whose label names its class of group; a
// class no row counts is named by no row.
TEST_F(DebriefingScreenTest, EachVehicleRowNamesTheGroupsItCounts) {
    using RV_GameSystem::group_slot::kNation;
    // The words of the labels by the class of the group types that bring a vehicle; none for a class no row counts.
    const std::map<std::int32_t, std::string> words{{9, ""},         {10, "TANKS"}, {12, "HALF-TRACKS"},
                                                    {15, "SP GUNS"}, {18, "TANKS"}, {20, "SP GUNS"}};
    constexpr std::int32_t kGermanNation = 4;
    int vehicleTypes = 0;
    for (std::int32_t index = 0; index < RV_GameSystem::Group_data_base.count; ++index) {
        const RV_GameSystem::GroupRecord& type =
            RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(index)];
        if (type[RV_GameSystem::group_slot::kVehicleIdAsRead] == 0) {
            continue;
        }
        ++vehicleTypes;
        const battle::Side side = type[kNation] == kGermanNation ? 1 : 0;
        RenewBattle();
        battle::full_group* group = battle::group_at(Battle().new_group());
        ASSERT_NE(group, nullptr);
        group->side = side;
        ASSERT_TRUE(group->setup_from_type(type[RV_GameSystem::group_slot::kTypeId]));
        const std::string name = group->type_name.data();
        SCOPED_TRACE(name);
        for (battle::TeamRecordIndex record = 0; record < battle::table_marks.team_records; ++record) {
            battle::team_record_at(record)->knocked_out = 1;
        }
        ASSERT_TRUE(words.contains(group->group_class())) << "a class of group the labels were not read for";
        const std::string& word = words.at(group->group_class());
        Open();
        // The rows under the other side's result count this side's losses.
        const std::array<std::int32_t, 2> rows =
            side == 1 ? std::array<std::int32_t, 2>{Debriefing::kAxisVehiclesOfKinds0To3Lost,
                                                    Debriefing::kAxisVehiclesOfKinds4And5Lost}
                      : std::array<std::int32_t, 2>{Debriefing::kAlliedVehiclesOfKinds0To3Lost,
                                                    Debriefing::kAlliedVehiclesOfKinds4And5Lost};
        int counting = 0;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (TextOf(rows[row]) == "0") {
                continue;
            }
            ++counting;
            const std::string label = datakit::kDebriefingRowLabels[row + 1];
            EXPECT_NE(label.find(word), std::string::npos) << label;
        }
        EXPECT_EQ(counting, word.empty() ? 0 : 1);
        rig_.stack.CloseAll();
    }
    EXPECT_GT(vehicleTypes, 0);
}

// A single battle ends its campaign: no next battle, no save, no plate, and leaving saves nothing.
TEST_F(DebriefingScreenTest, AFinishedCampaignLeavesWithoutASave) {
    Play(RV_GameSystem::kBattleFile, "Hill 108 Small");
    Open();
    ASSERT_TRUE(campaign_->IsFinished());
    EXPECT_FALSE(GadgetAt(Debriefing::kNextBattle).enabled);
    EXPECT_FALSE(GadgetAt(Debriefing::kSaveGame).enabled);
    EXPECT_TRUE(GadgetAt(Debriefing::kPlate).hidden);
    ClickGadget(Debriefing::kNextBattle);
    EXPECT_EQ(Queued(), 0u);
    ClickGadget(Debriefing::kLeave);
    ASSERT_TRUE(PassUntilOnTop(mainMenuScreen));
    EXPECT_TRUE(Saves().empty());
    EXPECT_EQ(battle::scenario_instance, nullptr) << "the battle is freed on the way";
}

// A battle file without briefings and victory texts loads with empty ones, and each screen that shows them shows
// nothing: the debriefing shows the results without a text, mission selection takes the battle on, and the map
// preview's strip and the briefing window are empty.
TEST_F(DebriefingScreenTest, ABattleWithoutItsTextsShowsNone) {
    std::ifstream small("game/battles/hill 108 small.btl", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(small), std::istreambuf_iterator<char>()};
    ASSERT_NE(bytes.find("[VICTORY_0]"), std::string::npos);
    bytes.erase(bytes.find("[VICTORY_0]"), bytes.find("[END_OF_FILE]") - bytes.find("[VICTORY_0]"));
    fixture_.WriteFile("game/battles/textless.btl", bytes);
    const auto textOf = [](const shell::GameWindowClass& screen, std::size_t gadget) {
        return std::string(static_cast<const QN_UI::TextEdit*>(screen.GetGadget(gadget))->GetText().ToChars());
    };

    Play(RV_GameSystem::kBattleFile, "textless");
    Open();
    EXPECT_EQ(debriefingScreen.alliedLevel, RVI::CPlayerManager::kMajorVictory);
    EXPECT_EQ(TextOf(Debriefing::kVictoryText), "");
    rig_.stack.CloseAll();

    options_->gameType = RV_GameSystem::kBattleFile;
    RV_GameSystem::CurrentCampaign =
        new RV_GameSystem::Campaign("game\\battles\\textless.btl", RV_GameSystem::kBattleFile);
    rig_.stack.Open(&gameScreen, 0);
    rig_.Passes(14);
    ASSERT_NE(RV_GameSystem::CurrentCampaign.Get(), nullptr) << "mission selection takes the battle on";
    EXPECT_EQ(std::string(gameScreen.entryNames[static_cast<std::size_t>(gameScreen.list.selected)].ToChars()),
              "textless");
    EXPECT_TRUE(RV_GameSystem::CurrentCampaign->GetBriefingText(0).IsEmpty());
    rig_.stack.CloseAll();
    mapScreen.Load();
    EXPECT_EQ(textOf(mapScreen, MapScreen::kBriefingText), "");
    mapScreen.Unload();
    inGameBriefingScreen.Load();
    EXPECT_EQ(textOf(inGameBriefingScreen, 0), "");
    inGameBriefingScreen.Unload();
}

// The next battle waits for both players' requests, then saves, frees the battle and opens the strategic map.
TEST_F(DebriefingScreenTest, TheNextBattleWaitsForBothRequestsThenSaves) {
    Play(RV_GameSystem::kOperationFile, "CounterAttack");
    Open();
    ClickGadget(Debriefing::kNextBattle);
    EXPECT_EQ(Queued(), 1u);
    rig_.Passes(30);
    EXPECT_TRUE(test::ScreenRig::OnTop(debriefingScreen)) << "waiting for the request to execute";
    EXPECT_FALSE(messageBoxScreen.IsShown()) << "no waiting box in single play";
    debriefingScreen.OnContinueOp();
    ASSERT_TRUE(PassUntilOnTop(strategicScreen));
    EXPECT_EQ(Saves(), std::vector<std::string>{"default.sav"});
}

// In network play the way to the next battle, which frees the battle, counts the turns: while they wait for the other
// machine's frame the screen waits too, so that both machines leave at one turn.
TEST_F(DebriefingScreenTest, InNetworkPlayTheWayToTheNextBattleWaitsWithTheTurns) {
    AskForTheNextBattleAsHost();
    debriefingScreen.OnContinueOp();
    machine_.machine.manager.stalled = true;
    rig_.Passes(60);
    EXPECT_TRUE(test::ScreenRig::IsOpen(debriefingScreen));
    EXPECT_NE(battle::scenario_instance, nullptr) << "the battle kept while the turns wait";
    machine_.machine.manager.stalled = false;
    ASSERT_TRUE(PassUntilOnTop(strategicScreen));
    EXPECT_EQ(battle::scenario_instance, nullptr);
}

// A failed automatic save on the way to the next battle is told and keeps the screen, the battle and the players,
// whose saved copies the next battle would read.
TEST_F(DebriefingScreenTest, AFailedSaveIsToldAndTheNextBattleWaitsForOneThatWorks) {
    FailTheNextBattle();
    UnblockSaves();
    ClickGadget(Debriefing::kNextBattle);
    EXPECT_EQ(Queued(), 1u) << "both requests executed already";
    ASSERT_TRUE(PassUntilOnTop(strategicScreen));
    EXPECT_EQ(Saves(), std::vector<std::string>{"default.sav"});
}

// A leave whose save failed is told too; a second leave goes without one.
TEST_F(DebriefingScreenTest, ASecondLeaveGoesWithoutTheSaveThatFailed) {
    FailTheNextBattle();
    ClickGadget(Debriefing::kLeave);
    rig_.Passes(30);
    EXPECT_TRUE(BoxSays(Debriefing::kSaveFailedText));
    messageBoxScreen.Close();
    rig_.Passes(30);
    ClickGadget(Debriefing::kLeave);
    ASSERT_TRUE(PassUntilOnTop(mainMenuScreen));
}

// In network play the first to ask waits in a box whose cancel goes through the cancel dispatcher as a network cancel
// does: it ends the wait and the network game, and the screen leaves for the multiplayer screen.
TEST_F(DebriefingScreenTest, ACancelWhileWaitingLeavesForTheMultiplayerScreen) {
    AskForTheNextBattleAsHost();
    ASSERT_TRUE(messageBoxScreen.IsShown());
    EXPECT_EQ(std::string(messageBoxScreen.text.ToChars()), String::FromResource(Debriefing::kWaitingText).ToChars());
    EXPECT_EQ(messageBoxScreen.kind, MessageBoxScreen::kCancel);
    ASSERT_EQ(messageBoxScreen.cancelCallback, &DispatchClientCanceled);
    messageBoxScreen.cancelCallback();
    EXPECT_TRUE(debriefingScreen.cancelled);
    EXPECT_FALSE(Players().IsNetworkGame());
    ASSERT_TRUE(PassUntilOnTop(multiplayerScreen));
    EXPECT_FALSE(messageBoxScreen.IsShown());
}

// Leaving a network game takes both players back to the lobby of their role, with their names, and drops the
// campaign: the host to the host lobby, the client to the join lobby, each telling the other it is ready again.
TEST_F(DebriefingScreenTest, LeavingANetworkGameReturnsToTheLobbyOfEachRole) {
    for (const bool client : {false, true}) {
        SCOPED_TRACE(client);
        Play(RV_GameSystem::kBattleFile, "Hill 108 Small");
        if (client) {
            machine_.BeClient();
            Players().SetupClient();
        } else {
            machine_.BeHost();
            Players().SetupHost();
        }
        Players().SetPlayerName(0, "Anna");
        Players().SetPlayerName(1, "Bert");
        Open();
        ClickGadget(Debriefing::kLeave);
        ASSERT_TRUE(PassUntilOnTop(client ? static_cast<shell::GameWindowClass&>(mpJoinScreen)
                                          : static_cast<shell::GameWindowClass&>(mpHostScreen)));
        EXPECT_EQ(RV_GameSystem::CurrentCampaign.Get(), nullptr);
        EXPECT_EQ(std::string(Players().GetPlayerName(0).ToChars()), "Anna");
        EXPECT_EQ(std::string(Players().GetPlayerName(1).ToChars()), "Bert");
        EXPECT_EQ(Players().IsClient(), client ? 1 : 0);
        EXPECT_EQ(machine_.machine.manager.requestedPhase, QN_Net::Event::kLobbyPhase);
        const auto ready = machine_.Queued<QN_Net::EventPlayerReadyAgain>();
        ASSERT_FALSE(ready.empty());
        EXPECT_EQ(ready.back()->player, client ? 1 : 0);
        rig_.stack.CloseAll();
        RenewBattle();
        shell::BattleDebriefed = false;
    }
}

// Save opens the pop-up at once over the screen with the save name; a typed name writes its own file, names that
// differ only in case one file, and the options keep their save name. A failed save is told.
TEST_F(DebriefingScreenTest, SavingUnderATypedNameKeepsTheSaveName) {
    Play(RV_GameSystem::kOperationFile, "CounterAttack");
    Open();
    for (const char* typed : {"Alpha", "ALPHA"}) {
        ClickGadget(Debriefing::kSaveGame);
        rig_.Pass();
        ASSERT_TRUE(test::ScreenRig::OnTop(savePopupScreen));
        EXPECT_TRUE(test::ScreenRig::IsOpen(debriefingScreen));
        EXPECT_EQ(std::string(savePopupScreen.name.ToChars()), "default");
        savePopupScreen.name = typed;
        savePopupScreen.callback();
        EXPECT_EQ(std::string(options_->saveName.ToChars()), "default");
        rig_.stack.Close(&savePopupScreen);
        rig_.Pass();
    }
    EXPECT_EQ(Saves(), std::vector<std::string>{"Alpha.sav"});
    BlockSaves();
    savePopupScreen.name = "Beta";
    OnSaveNameEntered();
    EXPECT_TRUE(BoxSays(Debriefing::kSaveFailedText));
}

} // namespace
} // namespace screens
