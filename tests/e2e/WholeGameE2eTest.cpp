#include "tests/e2e/BattleScreenShown.h"
#include "tests/e2e/ReferencePictures.h"
#include "tests/e2e/ScriptedBattle.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tools/datakit/screens/BattleMapPictures.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Where the flows click, from the screens' gadget rectangles: mission selection's campaign tab, Next, the switch that
// lets holding every victory location end a battle, and its list (Twin Hills is the second of the sorted campaigns,
// Breakout of the operations); the battle's briefing button, the panel's first group entry, the orders menu's deploy
// when the menu opens there, the panel's start, map and surrender buttons and the surrender pop-up's Yes; the
// debriefing's Next Battle, Save Game and main-menu buttons and the save pop-up's confirm; the main menu's options,
// quit and basic training buttons; the options' trees and soldier-marker switches and Back; the first school.
constexpr Point kCampaignTab{595, 217};
constexpr Point kNext{kMissionNextX, kMissionNextY};
constexpr Point kCaptureAllSwitch{86, 571};
constexpr Point kFirstOffer{kFirstOfferX, kFirstOfferY};
constexpr Point kFirstLine{400, 260};
constexpr Point kSecondLine{400, 281};
constexpr Point kBriefingButton{694, 486};
constexpr Point kFirstGroupEntry{48, 644};
constexpr Point kMenuDeploy{88, 606};
constexpr Point kStartSwitch{467, 715};
constexpr Point kMapButton{497, 715};
constexpr Point kSurrenderButton{557, 715};
constexpr Point kSurrenderYes{567, 362};
constexpr Point kNextBattle{584, 739};
constexpr Point kSaveGame{430, 739};
constexpr Point kToMainMenu{749, 685};
constexpr Point kSaveConfirm{581, 421};
constexpr Point kOptionsButton{640, 685};
constexpr Point kQuitButton{780, 685};
constexpr Point kTrainingButton{911, 685};
constexpr Point kTreesSwitch{207, 358};
constexpr Point kSoldierMarkersSwitch{207, 420};
constexpr Point kOptionsBack{310, 686};
constexpr Point kFirstSchool{173, 232};
// The save pop-up's name starts as "default", which seven Backspaces clear.
constexpr int kDefaultNameLength = 7;
// The groups the flows buy for their first battle: both on offer.
constexpr int kBoughtGroups = 2;
// The battle panel's soldier entries: three rows of four.
constexpr int kPanelRows = 3;
constexpr int kPanelColumns = 4;
// The options' default time limit, 15 minutes of battle, and the 35 ms steps it takes.
constexpr const char* kRealTimeLimitMs = "900000";
constexpr int kRealTimeLimitSteps = 900000 / 35;
// A seed on which the Allies' groups last those 15 minutes: on the flows' own and on seeds 1 to 4 and 6 the
// computer's attack breaks them after 8,600 to 11,600 steps.
constexpr const char* kHoldingSeed = "5";
// Sorted before the automatic "default".
constexpr const char* kTypedName = "Arnhem";
// The campaign's battles on Hill 115 and on Hill 108, as the state line names them.
constexpr const char* kTwinHillsOn115 = "campaign game\\campaigns\\twin hills.cpn, battle 10";
constexpr const char* kTwinHillsOn108 = "campaign game\\campaigns\\twin hills.cpn, battle 9";

// From the start: the main menu's first button, the campaign tab, its second line (Twin Hills), the switch by which
// holding every victory location ends a battle when asked for, and Next; the strategic map's Next; both groups on offer
// bought (the second moves up to the first line once the first is bought) and Next; the battle screen's briefing
// closed.
std::string IntoTwinHills(bool holdingAllWins) {
    std::string walk = ClickAt(505, kFirstMenuButton) + ClickAt(575, kCampaignTab) + ClickAt(590, kSecondLine);
    walk += holdingAllWins ? ClickAt(595, kCaptureAllSwitch) : std::string();
    walk += ClickAt(600, kNext) + ClickAt(645, kNext) + ClickAt(685, kFirstOffer) + ClickAt(691, kFirstOffer);
    return walk + ClickAt(700, kNext) + ClickAt(805, kBriefingButton);
}

// The first battle as a person plays it: the next-group key brings the camera to the person's first group, the rifle
// squad; a click on its panel entry opens its orders menu beside the pointer (lifted clear of the panel), whose deploy
// and a click on the ground deploy it; the panel's start switch starts the battle; Z and a click give an assault; the
// panel's map button opens the overlay map, where the next-group key, Z and a click send the machine gun team to
// storm the crest, and the key, Z and a click the rifle squad to the ford; the map closes, and the holders the
// running battle leaves empty are named. Both places taken, the Allies hold them for the two minutes of the
// capture-all countdown, which ends the battle some 7,700 steps in: a major victory.
std::string FirstBattle() {
    std::string walk = ScriptLine(815, "move 300 600") + KeyAt(817, "[") + ClickAt(825, kFirstGroupEntry);
    walk += CaptureAt(835, "orders.png") + ClickAt(838, kMenuDeploy) + ClickAt(848, {300, 300});
    walk += ClickAt(862, kStartSwitch) + ScriptLine(884, "move 400 300") + CaptureAt(885, "unmarked.png");
    walk += KeyAt(886, "Z");
    walk += CaptureAt(890, "assault.png") + ClickAt(892, {400, 300});
    walk += ClickAt(910, kMapButton) + CaptureAt(925, "map.png") + KeyAt(926, "[") + ScriptLine(928, "move 667 413");
    walk += KeyAt(930, "Z") + ClickAt(934, {667, 413}) + KeyAt(938, "[") + ScriptLine(940, "move 534 250");
    return walk + KeyAt(942, "Z") + ClickAt(946, {534, 250}) + ClickAt(955, kMapButton) + ScriptLine(965, "holders");
}

// The victory's debriefing, with the pointer moved off the buttons the map button's place shares, and its Next
// Battle; the map of the operation's second battle, on Hill 115 again, its purchase with the men carried over and
// Next; its briefing closed, the start posted, and the panel's surrender and the pop-up's Yes.
std::string TheCarriedMenFight() {
    std::string walk =
        WhenLine(kDebriefing, 1, 25, "move 700 400") + WhenLine(kDebriefing, 1, 30, "capture debriefing.png");
    walk += WhenClick(kDebriefing, 1, 50, kNextBattle) + WhenLine(kStrategicMap, 2, 40, "capture strategic.png");
    walk += WhenClick(kStrategicMap, 2, 45, kNext) + WhenLine(kPurchase, 2, 40, "capture purchase.png");
    walk += WhenClick(kPurchase, 2, 45, kNext) + WhenClick(kBattleScreen, 2, 60, kBriefingButton);
    walk += WhenLine(kBattleScreen, 2, 70, "post start") + WhenClick(kBattleScreen, 2, 130, kSurrenderButton);
    return walk + WhenLine(kBattleScreen, 2, 145, "capture surrender.png") +
           WhenClick(kBattleScreen, 2, 148, kSurrenderYes);
}

// The operation ended, the debriefing's Next Battle opens the second operation's first battle: its map, the purchase,
// a group bought and Next; the briefing closed, the start and a surrender posted; on the last debriefing Next Battle
// and Save Game do nothing, and its main-menu button leads to the main menu, whose Quit ends the program.
std::string OnToTheEnd() {
    std::string walk = WhenLine(kDebriefing, 2, 30, "capture orchard.png") + WhenClick(kDebriefing, 2, 50, kNextBattle);
    walk += WhenLine(kStrategicMap, 3, 40, "capture crests.png") + WhenClick(kStrategicMap, 3, 45, kNext);
    walk += WhenClick(kPurchase, 3, 40, kFirstOffer) + WhenClick(kPurchase, 3, 50, kNext);
    walk += WhenClick(kBattleScreen, 3, 60, kBriefingButton) + WhenLine(kBattleScreen, 3, 70, "post start");
    walk += WhenLine(kBattleScreen, 3, 130, "capture second.png") + WhenLine(kBattleScreen, 3, 135, "post surrender");
    walk += WhenLine(kDebriefing, 3, 30, "capture last.png") + WhenClick(kDebriefing, 3, 50, kNextBattle);
    walk += WhenClick(kDebriefing, 3, 60, kSaveGame) + WhenLine(kDebriefing, 3, 75, "capture ended.png");
    walk += WhenClick(kDebriefing, 3, 80, kToMainMenu) + WhenLine(kDebriefing, 3, 155, "capture menu.png");
    return walk + WhenClick(kDebriefing, 3, 160, kQuitButton);
}

// The campaign plate on the debriefing, under its Next Battle and Save Game buttons.
bool ShowsThePlate(const Pixels& pixels) {
    return PictureAt(pixels, "menus/gizmos/camp_ops_plate.bmp", 353, 710);
}

// Where an operation map marks a battle on each world: a result marker's top-left corner.
constexpr Point kHill108Place{366, 383};
constexpr Point kHill115Place{351, 407};

// The result marker of the side that won (its file) on the place.
constexpr const char* kAlliedMarker = "menus/gizmos/allied_marker.bmp";
constexpr const char* kAxisMarker = "menus/gizmos/axis_marker.bmp";
bool ShowsAResultAt(const Pixels& pixels, const char* marker, Point place) {
    return ResultMarkerAt(pixels, marker, place.x, place.y);
}

// The panel's soldier entries, three rows of four from its left, whose names two pictures show alike.
int SamePanelNames(const Pixels& one, const Pixels& other) {
    constexpr int kEntriesLeft = 590;
    constexpr int kEntryPitch = 108;
    constexpr int kFirstNameTop = 628;
    constexpr int kRowPitch = 46;
    constexpr int kNameHeight = 9;
    int same = 0;
    for (int row = 0; row < kPanelRows; ++row) {
        for (int column = 0; column < kPanelColumns; ++column) {
            const int left = kEntriesLeft + column * kEntryPitch;
            const int top = kFirstNameTop + row * kRowPitch;
            const int right = left + kEntryPitch - 2;
            const int bottom = top + kNameHeight;
            same += Region(one, left, top, right, bottom) == Region(other, left, top, right, bottom) ? 1 : 0;
        }
    }
    return same;
}

bool ShowsTheMainMenu(const Pixels& pixels) {
    return PictureAt(pixels, kMainMenuPage, 0, 0);
}

class WholeGameTest : public ScriptedBattleTest {
protected:
    // Starts the program again on the test's folder with the script; expects a clean exit.
    void PlayAgain(const std::string& script) {
        fixture_.WriteFile("again.txt", script);
        StartScript("again.txt");
        ASSERT_EQ(WaitForExit(kScriptPatience), 0) << Tail(Log());
        EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
    }
    // The flow's captures against their references ("<flow>-<capture>").
    void ExpectLikeTheReferences(const std::string& flow, std::initializer_list<const char*> captures) const {
        for (const char* name : captures) {
            ExpectLikeTheReference(fixture_.Path() + "/" + name, flow + "-" + name);
        }
    }
    // The state line's window on top and screen state.
    std::string ScreenAt(std::int32_t step) const {
        const std::string state = StateAt(step);
        return state.substr(0, state.find(", phase"));
    }
    // Its campaign and battle.
    std::string CampaignAt(std::int32_t step) const {
        const std::string state = StateAt(step);
        return state.substr(std::min(state.find("campaign "), state.size()));
    }
    // The headless runner, given the recorded orders, the seed and --hold-to-win on the test's data set, plays the
    // first battle as the screens played it (the digests logged every ten steps alike) and ends it by the capture-all
    // countdown, the Allies holding both places.
    void ExpectTheRunnerEndsItByTheCountdown(const std::string& log, const RecordedBattle& battle) const {
        const testsupport::CommandOutput runner =
            RunTheRecording("--hold-to-win", fixture_.Path(), "Hill 115 Ford", RecordedPath(), battle);
        ASSERT_EQ(runner.status, 0) << runner.text;
        std::vector<std::string> ran = testsupport::DigestLines(runner.text);
        const auto end = std::find_if(ran.begin(), ran.end(), [](const std::string& line) {
            return line.find(" ends the battle: ") != std::string::npos;
        });
        ASSERT_NE(end, ran.end()) << Tail(runner.text);
        EXPECT_NE(end->find("side 0 held every victory location"), std::string::npos) << *end;
        ran.erase(end, ran.end());
        std::vector<std::string> played = testsupport::DigestLines(log);
        ASSERT_GE(played.size(), ran.size());
        played.resize(ran.size());
        EXPECT_EQ(played, ran);
    }
};

// The kit's campaign from the main menu to its end, played as the Allies: the first operation's first battle played
// with the hotkeys, the orders menu and the overlay map until the capture-all countdown ends it, a victory, which
// leads the operation on to its second battle with the men carried over; that battle surrendered ends the operation,
// and the second operation's first battle surrendered ends the campaign on the last debriefing; the main menu and Quit
// with status 0. The headless runner, given the recorded orders, the seed and the same switch, ends the battle so too.
TEST_F(WholeGameTest, TheCampaignIsPlayedFromTheMenuToItsEnd) {
    const std::string log = PlayScript(IntoTwinHills(true) + FirstBattle() + TheCarriedMenFight() + OnToTheEnd());

    EXPECT_EQ(CampaignAt(805), kTwinHillsOn115);
    EXPECT_TRUE(ShowsTheOrdersMenu(Captured("orders.png"), OrdersMenuOfClick(kFirstGroupEntry))) << "the orders menu";
    const std::size_t holders = log.find("Scripted run: unfilled holders:");
    ASSERT_NE(holders, std::string::npos) << Tail(log);
    EXPECT_EQ(log.substr(holders, log.find('\n', holders) - holders), "Scripted run: unfilled holders: ");
    EXPECT_GT(MarkerColoursAdded(Captured("unmarked.png"), Captured("assault.png"), 0, 0, kWidth, kPanelTop), 0)
        << "the assault's marker";
    EXPECT_GE(OverlayMapTurns(Captured("map.png"), datakit::kHill115OverlayMapFile), 0) << "Hill 115's overlay map";
    const RecordedBattle battle = ReadRecordedBattle(log, RecordedPath());
    for (const char* line : {"0 move deploy 0 ", " start\n", "0 move assault 0 ", "0 move assault 1 "}) {
        EXPECT_NE(battle.orders.find(line), std::string::npos) << line << " in\n" << battle.orders;
    }
    ExpectTheRunnerEndsItByTheCountdown(log, battle);

    const Pixels debriefing = Captured("debriefing.png");
    EXPECT_TRUE(ShowsTheDebriefing(debriefing)) << Tail(log);
    EXPECT_TRUE(ShowsThePlate(debriefing)) << "the campaign goes on";
    const Pixels strategic = Captured("strategic.png");
    EXPECT_TRUE(ShowsTheStrategicMap(strategic));
    EXPECT_TRUE(ShowsAResultAt(strategic, kAlliedMarker, kHill115Place)) << "the first battle's victory";
    EXPECT_FALSE(ShowsAResultAt(strategic, kAlliedMarker, kHill108Place)) << "no battle fought there";
    EXPECT_EQ(CampaignAt(EntryStep(kStrategicMap, 2) + 40), kTwinHillsOn115) << "the operation's second battle";
    const Pixels purchase = Captured("purchase.png");
    EXPECT_TRUE(ShowsThePurchase(purchase));
    for (int row = 0; row < kBoughtGroups; ++row) {
        EXPECT_GT(ForceRowInk(purchase, row), 0) << "group " << row << " carried over";
    }
    const Pixels secondBattle = Captured("surrender.png");
    EXPECT_TRUE(ShowsTheSurrenderBox(secondBattle));
    // The rifle squad's men fight the second battle, but for the three the German outpost hit at the ford and the
    // crest, whose places recruits took.
    EXPECT_EQ(SamePanelNames(secondBattle, Captured("orders.png")), kPanelRows * kPanelColumns - 3);

    EXPECT_TRUE(ShowsThePlate(Captured("orchard.png"))) << "the second operation to come";
    EXPECT_TRUE(ShowsTheStrategicMap(Captured("crests.png")));
    EXPECT_EQ(StateAt(EntryStep(kBattleScreen, 3) + 130),
              "top ChatPanel, screen 13, phase 4, " + std::string(kTwinHillsOn108))
        << "the second operation's battle";
    const Pixels last = Captured("last.png");
    EXPECT_TRUE(ShowsTheDebriefing(last));
    EXPECT_FALSE(ShowsThePlate(last)) << "the campaign's end";
    EXPECT_TRUE(ShowsTheDebriefing(Captured("ended.png"))) << "Next Battle and Save Game did nothing";
    EXPECT_EQ(ScreenAt(EntryStep(kDebriefing, 3) + 75), "top DebriefingScreen, screen 14");
    EXPECT_TRUE(ShowsTheMainMenu(Captured("menu.png")));
    EXPECT_EQ(ScreenAt(EntryStep(kDebriefing, 3) + 155), "top MainMenuScreen, screen 0");
    ExpectLikeTheReferences("campaign", {"orders.png", "assault.png", "map.png", "debriefing.png", "strategic.png",
                                         "purchase.png", "surrender.png", "orchard.png", "crests.png", "second.png",
                                         "last.png", "ended.png", "menu.png"});
}

// The campaign's first battle won as the campaign flow wins it, and the operation on to its second battle. The game is
// saved under a typed name at the debriefing, and the next battle's purchase shows the men carried over. The program
// quit, started again, the game loaded with its settings frozen, and the same next battle's map, purchase (the same
// men) and battle reached.
TEST_F(WholeGameTest, ASavedGameLeadsToTheSameNextBattleAfterARestart) {
    std::string saving = IntoTwinHills(true) + FirstBattle();
    saving += WhenLine(kDebriefing, 1, 25, "move 700 400") + WhenLine(kDebriefing, 1, 30, "capture debriefing.png");
    saving += WhenClick(kDebriefing, 1, 35, kSaveGame);
    for (int k = 0; k < kDefaultNameLength; ++k) {
        saving += WhenKey(kDebriefing, 1, 75 + 2 * k, "Backspace");
    }
    saving += WhenLine(kDebriefing, 1, 91, "type " + std::string(kTypedName));
    saving += WhenClick(kDebriefing, 1, 95, kSaveConfirm) + WhenClick(kDebriefing, 1, 145, kNextBattle);
    saving += WhenLine(kStrategicMap, 2, 40, "capture strategic.png") + WhenClick(kStrategicMap, 2, 45, kNext);
    saving += WhenLine(kPurchase, 2, 40, "capture carried.png") + WhenLine(kPurchase, 2, 45, "close");
    PlayScript(saving);
    const std::string saves = fixture_.Path() + "/game/save/campaigns/";
    ASSERT_TRUE(std::filesystem::exists(saves + kTypedName + ".sav"));
    const Pixels debriefing = Captured("debriefing.png");
    EXPECT_TRUE(ShowsTheDebriefing(debriefing));
    EXPECT_TRUE(ShowsThePlate(debriefing)) << "the campaign goes on";
    const std::string reached = CampaignAt(EntryStep(kStrategicMap, 2) + 40);
    EXPECT_EQ(reached, kTwinHillsOn115) << "the first operation's second battle";
    const Pixels strategic = Captured("strategic.png");
    EXPECT_TRUE(ShowsTheStrategicMap(strategic));
    EXPECT_TRUE(ShowsAResultAt(strategic, kAlliedMarker, kHill115Place)) << "the victory";
    const Pixels carried = Captured("carried.png");
    EXPECT_TRUE(ShowsThePurchase(carried));
    for (int row = 0; row < kBoughtGroups; ++row) {
        EXPECT_GT(ForceRowInk(carried, row), 0) << "group " << row << " carried over";
    }

    std::string loading = ClickAt(505, kFirstMenuButton) + ClickAt(575, kCampaignTab) + ClickAt(590, kSavedSwitch);
    loading += ClickAt(600, kFirstLine) + ClickAt(610, kAxisSwitch) + CaptureAt(620, "frozen.png");
    loading += ClickAt(625, kNext) + CaptureAt(680, "loaded.png") + ClickAt(685, kNext) + CaptureAt(720, "kept.png");
    loading += ClickAt(725, kNext) + WhenLine(kBattleScreen, 1, 60, "capture battle.png");
    PlayAgain(loading + WhenLine(kBattleScreen, 1, 65, "close"));

    const Pixels frozen = Captured("frozen.png");
    EXPECT_TRUE(SavedSwitchOn(frozen)) << "the saved switch on";
    EXPECT_TRUE(AlliesSwitchOn(frozen)) << "the saved side kept";
    EXPECT_FALSE(AxisSwitchOn(frozen));
    const Pixels loaded = Captured("loaded.png");
    EXPECT_TRUE(ShowsTheStrategicMap(loaded));
    EXPECT_TRUE(ShowsAResultAt(loaded, kAlliedMarker, kHill115Place));
    EXPECT_EQ(ScreenAt(680), "top StrategicScreen, screen 11");
    EXPECT_EQ(CampaignAt(680), reached) << "the same next battle";
    const Pixels kept = Captured("kept.png");
    EXPECT_TRUE(ShowsThePurchase(kept));
    EXPECT_TRUE(ForceRows(kept, kBoughtGroups) == ForceRows(carried, kBoughtGroups)) << "the same men";
    EXPECT_EQ(ScreenAt(EntryStep(kBattleScreen, 1) + 60), "top ChatPanel, screen 13");
    EXPECT_FALSE(Near(At(Captured("battle.png"), 512, 700), kBlack, kTolerance)) << "the battlefield";
    ExpectLikeTheReferences("saved", {"debriefing.png", "strategic.png", "carried.png", "frozen.png", "loaded.png",
                                      "kept.png", "battle.png"});
}

// On demand (--gtest_also_run_disabled_tests), as it plays some 26,000 steps: the campaign's first battle played as
// the Allies, whose groups hold their ground until the options' default time limit of 15 minutes of battle ends it.
// The Axis then hold more of the ground and win on points, which turns the operation to its third battle.
TEST_F(WholeGameTest, DISABLED_TheFirstBattleIsHeldToTheRealTimeLimit) {
    std::string walk = IntoTwinHills(false) + ScriptLine(915, "post start");
    walk += WhenLine(kDebriefing, 1, 30, "capture debriefing.png") + WhenClick(kDebriefing, 1, 50, kNextBattle);
    walk += WhenLine(kStrategicMap, 2, 40, "capture strategic.png") + WhenLine(kStrategicMap, 2, 45, "close");
    const std::string log =
        PlayScript(walk, {{"TAVO_TEST_TIME_LIMIT", kRealTimeLimitMs}, {"TAVO_TEST_SEED", kHoldingSeed}});

    const RecordedBattle battle = ReadRecordedBattle(log, RecordedPath());
    ASSERT_FALSE(battle.steps.empty()) << Tail(log);
    EXPECT_GE(std::stoi(battle.steps), kRealTimeLimitSteps) << "the battle lasted to its time limit";
    const Pixels debriefing = Captured("debriefing.png");
    EXPECT_TRUE(ShowsTheDebriefing(debriefing)) << Tail(log);
    EXPECT_TRUE(ShowsThePlate(debriefing)) << "the campaign goes on";
    const Pixels strategic = Captured("strategic.png");
    EXPECT_TRUE(ShowsTheStrategicMap(strategic));
    EXPECT_TRUE(ShowsAResultAt(strategic, kAxisMarker, kHill115Place)) << "the Axis won on points";
    EXPECT_EQ(CampaignAt(EntryStep(kStrategicMap, 2) + 40), kTwinHillsOn108) << "the operation's third battle";
}

// Options changed and saved by Back, the program quit; at the next start the options screen shows them, and basic
// training's first school is bought, opens on its lesson's briefing, is fought to a surrender and left from its
// debriefing for the main menu and Quit.
TEST_F(WholeGameTest, OptionsAreReadBackAndTheFirstSchoolIsPlayedToItsEnd) {
    std::string changing = ClickAt(400, kOptionsButton) + CaptureAt(460, "options.png");
    changing += ClickAt(470, kTreesSwitch) + ClickAt(480, kSoldierMarkersSwitch) + ClickAt(500, kOptionsBack);
    changing += ClickAt(560, kQuitButton);
    PlayScript(changing);

    std::string school = ClickAt(400, kOptionsButton) + CaptureAt(460, "again.png") + ClickAt(470, kOptionsBack);
    school += ClickAt(530, kTrainingButton) + ClickAt(600, kFirstSchool) + CaptureAt(655, "school.png");
    school += ClickAt(660, kFirstOffer) + ClickAt(670, kNext) + CaptureAt(778, "briefing.png");
    school += ClickAt(780, kBriefingButton);
    school += ScriptLine(790, "post start") + ScriptLine(800, "post surrender") + CaptureAt(890, "debriefing.png");
    school += ClickAt(900, kToMainMenu) + CaptureAt(970, "menu.png") + ClickAt(975, kQuitButton);
    PlayAgain(school);

    const char* on = "menus/gizmos/on_button.bmp";
    for (const char* name : {"options.png", "again.png"}) {
        const Pixels options = Captured(name);
        const bool changed = std::string(name) == "again.png";
        EXPECT_EQ(PictureAt(options, on, 181, 350), !changed) << name << ": trees";
        EXPECT_EQ(PictureAt(options, on, 181, 412), !changed) << name << ": soldier markers";
    }
    EXPECT_TRUE(ShowsThePurchase(Captured("school.png")));
    EXPECT_NE(StateAt(655).find("NCO School"), std::string::npos) << StateAt(655);
    const Pixels briefing = Captured("briefing.png");
    EXPECT_TRUE(ShowsTheBriefingWindow(briefing));
    EXPECT_GE(BriefingLines(briefing), kLessonLines) << "the school's lesson";
    EXPECT_TRUE(ShowsTheDebriefing(Captured("debriefing.png")));
    EXPECT_EQ(ScreenAt(890), "top DebriefingScreen, screen 14");
    EXPECT_TRUE(ShowsTheMainMenu(Captured("menu.png")));
    ExpectLikeTheReferences("options",
                            {"options.png", "again.png", "school.png", "briefing.png", "debriefing.png", "menu.png"});
}

} // namespace
} // namespace e2e
