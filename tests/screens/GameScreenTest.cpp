#include "ai/PlayerManager.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/scenarios/SavedGames.h"

#include "shell/widgets/Switch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace screens {
namespace {

using Game = GameScreen;

// Mission selection over a folder of its own: 120 battle files whose names sort by number (their contents do not
// load, so no entry becomes a campaign), or none.
class GameScreenTest : public testing::Test {
protected:
    static constexpr int kBattleFiles = 120;

    GameScreenTest() : record_(new QN_AI::AIOptionsC()) { RV_GameSystem::CurrentCampaign = nullptr; }
    ~GameScreenTest() override { RV_GameSystem::CurrentCampaign = nullptr; }

    void WriteBattles() const {
        for (int k = 0; k < kBattleFiles; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "game/battles/Battle %03d.btl", k);
            folder_.WriteFile(name, "not a battle");
        }
        folder_.WriteFile("game/battles/notes.txt", "not listed");
    }
    void Open() {
        rig_.stack.Open(&gameScreen, 0);
        rig_.Passes(14);
        ASSERT_FALSE(gameScreen.IsFading());
    }
    void ClickGadget(std::int32_t index) {
        const QN_UI::GadgetRect rect = gameScreen.GetGadget(static_cast<std::size_t>(index))->rect;
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    static bool Enabled(std::int32_t index) { return gameScreen.GetGadget(static_cast<std::size_t>(index))->enabled; }
    static QN_UI::TextEdit& Box(std::int32_t index) {
        return *static_cast<QN_UI::TextEdit*>(gameScreen.GetGadget(static_cast<std::size_t>(index)));
    }
    static std::string BoxText(std::int32_t index) { return Box(index).GetText().ToChars(); }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    QN_Util::RefPtr<QN_AI::AIOptionsC> record_;
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> installRecord_{QN_AI::TheOptions, *record_};
    test::ScreenRig rig_;
};

// The list holds the folder's first 100 matching names, sorted, without their extension; Next and the map tab wait
// for a list with entries.
TEST_F(GameScreenTest, ListsAtMostAHundredEntries) {
    WriteBattles();
    Open();
    EXPECT_EQ(gameScreen.list.count, Game::kMaxEntries);
    EXPECT_EQ(std::string(gameScreen.entryNames[0].ToChars()), "Battle 000");
    EXPECT_EQ(std::string(gameScreen.entryNames[99].ToChars()), "Battle 099");
    EXPECT_EQ(gameScreen.list.visible, 12);
    EXPECT_TRUE(Enabled(Game::kNext));
    EXPECT_TRUE(Enabled(Game::kMapTab));

    ClickGadget(Game::kPageDown);
    EXPECT_EQ(gameScreen.list.first, 11);
    EXPECT_EQ(gameScreen.list.selected, 11) << "the selection follows onto the page";
    rig_.Click(400, Game::kListTop + 3 * 21 + 5);
    EXPECT_EQ(gameScreen.list.selected, 14);
}

// The campaign already chosen, as a network client holds the host's when it follows him here, keeps its line
// selected, on a page that shows it; the first line only without one.
TEST_F(GameScreenTest, TheCampaignChosenBeforeKeepsItsLine) {
    WriteBattles();
    const struct {
        const char* chosen;
        std::int32_t selected;
        std::int32_t first;
    } cases[] = {{nullptr, 0, 0}, {"game\\battles\\Battle 005.btl", 5, 0}, {"game\\battles\\Battle 030.btl", 30, 19}};
    for (const auto& c : cases) {
        RV_GameSystem::CurrentCampaign =
            c.chosen != nullptr ? new RV_GameSystem::Campaign(c.chosen, RV_GameSystem::kBattleFile) : nullptr;
        Open();
        EXPECT_EQ(gameScreen.list.selected, c.selected) << (c.chosen != nullptr ? c.chosen : "none");
        EXPECT_EQ(gameScreen.list.first, c.first) << (c.chosen != nullptr ? c.chosen : "none");
        rig_.stack.CloseAll();
    }
}

// A battle whose file the game refuses is not taken on: Next says that it is damaged and why, by the rule that refused
// it, and the screen stays.
TEST_F(GameScreenTest, NextOnARefusedBattleSaysWhyItCannotBePlayed) {
    WriteBattles();
    Open();
    ASSERT_EQ(RV_GameSystem::CurrentCampaign.Get(), nullptr);
    ClickGadget(Game::kNext);
    ASSERT_TRUE(messageBoxScreen.IsShown());
    const std::string text = messageBoxScreen.text.ToChars();
    EXPECT_EQ(text, std::string(QN_Util::String::FromResource(Game::kCorruptText).ToChars()) +
                        "\nit holds no section: it is empty or not a text file");
    EXPECT_EQ(gameScreen.action, Screen::kNoAction);
    messageBoxScreen.Close();
    rig_.Passes(3);
}

TEST_F(GameScreenTest, AnEmptyFolderGivesNoCampaignAndNoWayOn) {
    folder_.WriteFile("game/battles/notes.txt", "not listed");
    Open();
    EXPECT_EQ(gameScreen.list.count, 0);
    EXPECT_FALSE(Enabled(Game::kNext));
    EXPECT_FALSE(Enabled(Game::kMapTab));
    EXPECT_EQ(RV_GameSystem::CurrentCampaign.Get(), nullptr);
    EXPECT_TRUE(gameScreen.GetGadget(Game::kPreview)->hidden);
}

// Plus and minus walk the delays, the interval and the fire modifier, their buttons disabled as soon as the walks reach
// their ends; a typed 3 stores 1,000 ms and shows 3 while typed, and the box shows the stored second once it loses the
// keyboard.
TEST_F(GameScreenTest, DelaysStepAndTypedDelaysAreHeld) {
    record_->barrageDelay = 45'000;
    record_->autoPause = true;
    record_->autoPauseInterval = 20;
    record_->accuracyLevel = 1;
    Open();
    EXPECT_EQ(BoxText(Game::kBarrageBox), "45");
    ClickGadget(Game::kBarragePlus);
    EXPECT_EQ(record_->barrageDelay, 360'000u);
    EXPECT_EQ(BoxText(Game::kBarrageBox), "360");
    EXPECT_FALSE(Enabled(Game::kBarragePlus));
    ClickGadget(Game::kBarrageMinus);
    EXPECT_EQ(record_->barrageDelay, 120'000u);
    EXPECT_TRUE(Enabled(Game::kBarragePlus));

    ClickGadget(Game::kIntervalMinus);
    EXPECT_EQ(record_->autoPauseInterval, 15);
    EXPECT_FALSE(Enabled(Game::kIntervalMinus));
    ClickGadget(Game::kIntervalPlus);
    EXPECT_EQ(record_->autoPauseInterval, 30);
    EXPECT_TRUE(Enabled(Game::kIntervalMinus));

    ClickGadget(Game::kFireModifierMinus);
    EXPECT_EQ(record_->accuracyLevel, 0);
    EXPECT_EQ(BoxText(Game::kFireModifierBox), "0");
    EXPECT_FALSE(Enabled(Game::kFireModifierMinus)) << "minus at the lowest level";
    for (int click = 0; click < 9; ++click) {
        ClickGadget(Game::kFireModifierPlus);
    }
    EXPECT_EQ(record_->accuracyLevel, 9);
    EXPECT_FALSE(Enabled(Game::kFireModifierPlus)) << "plus at the highest level";
    EXPECT_TRUE(Enabled(Game::kFireModifierMinus));

    ClickGadget(Game::kSmokeBox);
    ASSERT_TRUE(Box(Game::kSmokeBox).focused);
    Box(Game::kSmokeBox).SetText("3", true);
    rig_.Pass();
    EXPECT_EQ(record_->smokeDelay, 1'000u);
    EXPECT_EQ(BoxText(Game::kSmokeBox), "3");
    ClickGadget(Game::kList);
    EXPECT_FALSE(Box(Game::kSmokeBox).focused);
    EXPECT_EQ(BoxText(Game::kSmokeBox), "1") << "the box shows the value stored";
}

// On a network client every setting, the list, its scroll buttons, the tabs and the saved switch are frozen; Back,
// Next and the map tab stay.
TEST_F(GameScreenTest, TheClientsSettingsAreFrozen) {
    WriteBattles();
    Open();
    const std::int32_t settings[] = {
        Game::kAxis,       Game::kAlliedScore,        Game::kAxisScore, Game::kNoMoraleChange, Game::kFireModifierPlus,
        Game::kBarrageBox, Game::kSmokeMinus,         Game::kGameSpeed, Game::kList,           Game::kPageDown,
        Game::kAutoPause,  Game::kControlWhilePaused, Game::kTimeLimit, Game::kMissionTabs,    Game::kSavedSwitch};
    for (const std::int32_t gadget : settings) {
        EXPECT_TRUE(Enabled(gadget)) << "host, gadget " << gadget;
    }
    EXPECT_FALSE(Enabled(Game::kAllies)) << "the side chosen";
    gameScreen.clientMode = true;
    gameScreen.RefreshGadgets();
    for (const std::int32_t gadget : settings) {
        EXPECT_FALSE(Enabled(gadget)) << "client, gadget " << gadget;
    }
    for (const std::int32_t gadget : {Game::kBack, Game::kNext, Game::kMapTab}) {
        EXPECT_TRUE(Enabled(gadget)) << gadget;
    }
    gameScreen.clientMode = false;
}

// A click on a switch gives its setting the state the switch then shows, and a second click takes it back; the realism
// rating counts the aid flags off.
TEST_F(GameScreenTest, ASwitchClickedGivesItsSettingTheStateItShows) {
    using Options = QN_AI::AIOptionsC;
    WriteBattles();
    Open();
    const struct {
        std::int32_t gadget;
        bool Options::*setting;
    } switches[] = {
        {Game::kNoRatingVariation, &Options::noSoldierVariation},
        {Game::kNoMoraleChange, &Options::fixedMorale},
        {Game::kAllEnemiesVisible, &Options::allEnemiesVisible},
        {Game::kCaptureAllEnds, &Options::announceEndCountdown},
        {Game::kAutoPause, &Options::autoPause},
        {Game::kControlWhilePaused, &Options::ordersWhilePaused},
        {Game::kSavedSwitch, &Options::isSavedGame},
    };
    for (const auto& test : switches) {
        for (int click = 0; click < 2; ++click) {
            SCOPED_TRACE(testing::Message() << "gadget " << test.gadget << ", click " << click);
            const bool was = (*record_).*test.setting;
            ClickGadget(test.gadget);
            EXPECT_NE((*record_).*test.setting, was);
            EXPECT_EQ(gameScreen.GetGadget(static_cast<std::size_t>(test.gadget))->state == QN_UI::Switch::StateOn,
                      (*record_).*test.setting);
            const int aidsOff = !record_->noSoldierVariation + !record_->fixedMorale + !record_->allEnemiesVisible +
                                !record_->announceEndCountdown;
            EXPECT_EQ(gameScreen.GetGadget(Game::kRealism)->state, aidsOff);
        }
    }
    EXPECT_EQ(gameScreen.list.count, Game::kMaxEntries) << "the battles listed again";
}

// Single play takes the time limit and the game speed's turn length into the lock-step manager at once; a network host
// keeps them until the scenario data executes on both machines, so that the two lobbies' states agree meanwhile.
TEST_F(GameScreenTest, OnlySinglePlaySetsTheBattlesPaceAtOnce) {
    WriteBattles();
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    players.CreatePlayers();
    QN_Net::NetManager manager;
    const QN_Net::ActiveManager active(manager);
    record_->timeLimitChoice = 0;
    record_->gameSpeed = 0;
    for (const bool networked : {false, true}) {
        SCOPED_TRACE(networked);
        if (networked) {
            players.SetupHost();
        } else {
            players.SetupSinglePlayer();
        }
        manager.SetTimeLimit(0);
        manager.SetTurnLength(QN_Net::NetManager::kDefaultTurnLength);
        Open();
        EXPECT_EQ(manager.timeLimit, networked ? 0 : 900000);
        EXPECT_EQ(manager.turnLength, networked ? QN_Net::NetManager::kDefaultTurnLength : 100);
        rig_.stack.CloseAll();
    }
    players.SetupSinglePlayer();
}

// A tab left of x 419 changes nothing; the operation tab lists the operations folder.
TEST_F(GameScreenTest, TabsChooseTheFolder) {
    WriteBattles();
    folder_.WriteFile("game/operations/Cobra.op", "not an operation");
    Open();
    rig_.Click(410, 210);
    EXPECT_EQ(record_->gameType, 0);
    rig_.Click(520, 210);
    EXPECT_EQ(record_->gameType, 1);
    EXPECT_EQ(gameScreen.list.count, 1);
    EXPECT_EQ(std::string(gameScreen.entryNames[0].ToChars()), "Cobra");
    EXPECT_EQ(gameScreen.GetGadget(Game::kMissionTabs)->state, 1);
}

// The saved switch lists the kind's saved games (the editor's custom battles for battles), and its second click the
// missions again.
TEST_F(GameScreenTest, TheSavedSwitchListsTheKindsSavedGames) {
    WriteBattles();
    folder_.WriteFile("game/operations/Cobra.op", "not an operation");
    folder_.WriteFile("game/save/operations/Caen.sav", "not a saved game");
    folder_.WriteFile("game/save/operations/default.sav", "not a saved game");
    folder_.WriteFile("game/save/custombattles/Ridge.btl", "not a battle");
    const struct {
        std::int32_t gameType;
        std::int32_t saved;
        const char* first;
        std::int32_t missions;
    } kinds[] = {{RV_GameSystem::kOperationFile, 2, "Caen", 1}, {RV_GameSystem::kBattleFile, 1, "Ridge", 100}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        record_->gameType = kind.gameType;
        record_->isSavedGame = false;
        Open();
        ClickGadget(Game::kSavedSwitch);
        EXPECT_TRUE(record_->isSavedGame);
        ASSERT_EQ(gameScreen.list.count, kind.saved);
        EXPECT_EQ(std::string(gameScreen.entryNames[0].ToChars()), kind.first);
        ClickGadget(Game::kSavedSwitch);
        EXPECT_FALSE(record_->isSavedGame);
        EXPECT_EQ(gameScreen.list.count, kind.missions);
        rig_.stack.CloseAll();
    }
}

// A new game takes the first save name its kind's save folder does not hold, so that it overwrites no earlier game; a
// saved game chosen keeps its own name.
TEST_F(GameScreenTest, ANewGameTakesAFreeSaveNameAndASavedGameKeepsItsOwn) {
    const struct {
        const char* what;
        std::vector<const char*> saves;
        bool saved;
        const char* name;
    } cases[] = {
        {"no saves", {}, false, "default"},
        {"default taken", {"default"}, false, "default 2"},
        {"default and default 2 taken", {"default", "default 2"}, false, "default 3"},
        {"a saved game chosen", {"Cobra"}, true, "Cobra"},
    };
    folder_.WriteFile("game/operations/Cobra.op", "not an operation");
    for (const auto& c : cases) {
        for (const char* save : c.saves) {
            folder_.WriteFile(std::string("game/save/operations/") + save + ".sav", "not a saved game");
        }
        record_->gameType = RV_GameSystem::kOperationFile;
        record_->isSavedGame = c.saved;
        Open();
        EXPECT_EQ(std::string(record_->saveName.ToChars()), c.name) << c.what;
        rig_.stack.CloseAll();
        for (const char* save : c.saves) {
            std::remove((folder_.Path() + "/game/save/operations/" + save + ".sav").c_str());
        }
    }
}

// A saved game keeps the name of the file it was chosen by, not the one stored in it: a save renamed by hand is
// saved again under its new name and never over the game it was copied from.
TEST_F(GameScreenTest, ASavedGameKeepsTheNameOfItsFile) {
    for (const datakit::SavedGameFile& file : datakit::SavedGames()) {
        if (file.name == "saved-operation.sav") {
            folder_.WriteFile("game/save/operations/Renamed.sav", file.bytes);
        }
    }
    record_->gameType = RV_GameSystem::kOperationFile;
    record_->isSavedGame = true;
    Open();
    ASSERT_NE(RV_GameSystem::CurrentCampaign.Get(), nullptr) << "the saved operation reads";
    EXPECT_EQ(std::string(record_->saveName.ToChars()), "Renamed");
}

// A cancel or an action left from an earlier opening does not survive the next Load; a client's cancel fades the
// screen out and leads to the multiplayer screen, the clicks ignored meanwhile.
TEST_F(GameScreenTest, LoadClearsTheCancelAndACancelLeadsToTheMultiplayerScreen) {
    gameScreen.cancelled = true;
    gameScreen.action = Game::kNextChosen;
    Open();
    EXPECT_FALSE(gameScreen.cancelled);
    EXPECT_EQ(gameScreen.action, Screen::kNoAction);
    EXPECT_TRUE(test::ScreenRig::OnTop(gameScreen));

    gameScreen.OnClientCanceled();
    ClickGadget(Game::kAxis);
    EXPECT_EQ(record_->localSide, 0) << "no clicks while leaving";
    rig_.Passes(20);
    EXPECT_TRUE(test::ScreenRig::IsOpen(multiplayerScreen));
    EXPECT_FALSE(gameScreen.cancelled);
}

} // namespace
} // namespace screens
