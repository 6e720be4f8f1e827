#include "tests/e2e/Roster.h"
#include "tests/support/FilmArt.h"
#include "tools/datakit/films/DataSetFilms.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

// The Stand's time limit in game milliseconds, cutting short the 15 minutes the walk chooses: with those chosen, the
// German platoon reaches the farm some 9,500 steps into the battle and its mortar finds the squad some 3,000 steps
// later; the battle ends between, some 11,400 steps in, when each side has a man killed or hit and the squad keeps
// the rest, so that it carries over.
constexpr const char* kStandTimeLimitMs = "390000";
// Mission selection's list: its second and third lines (Breakout and Bridgehead, the second and third of the sorted
// operations).
constexpr int kListX = 400;
constexpr int kSecondLineY = 281;
constexpr int kThirdLineY = 302;
// The debriefing's buttons but the roster's.
constexpr int kVideoX = 968;
constexpr int kVideoY = 311;
constexpr int kSaveGameX = 430;
constexpr int kNextBattleX = 584;
constexpr int kBottomButtonsY = 739;
// The men of a rifle squad.
constexpr int kSquadMen = 12;
// What the roster shows of a man of each life state, 1 to 4.
constexpr std::array<const char*, 5> kLifeStates = {"no man", "fit", "wounded", "incapacitated", "killed"};
// The save pop-up's confirm.
constexpr int kConfirmX = 581;
constexpr int kConfirmY = 421;
// Hill 108's result marker on the operation map.
constexpr int kMarkerLeft = 366;
constexpr int kMarkerTop = 383;
constexpr const char* kTypedName = "Caen";
constexpr int kDefaultNameLength = 7;

// Mission selection's time limit of 15 minutes.
constexpr Point kFifteenMinutes{348, 620};

// The operation on the list's line from the main menu, with the time limit when asked for: its first battle bought and
// started as the battle walk does.
std::string IntoOperationBattle(int lineY, bool timeLimit = false) {
    std::string walk = ClickAt(505, {240, 685});
    walk += ClickAt(575, kOperationTab);
    walk += ClickAt(590, {kListX, lineY});
    walk += timeLimit ? ClickAt(594, kFifteenMinutes) : std::string();
    walk += "at 596: capture operations.png\n";
    walk += ClickAt(600, {kMissionNextX, kMissionNextY});
    walk += ClickAt(645, {kMissionNextX, kMissionNextY});
    walk += ClickAt(685, {kFirstOfferX, kFirstOfferY});
    walk += ClickAt(695, {kMissionNextX, kMissionNextY});
    walk += ClickAt(805, {694, 486});
    return walk + "at 915: post start\n";
}

// The Breakout operation's first battle, surrendered. On the debriefing: the roster, where the medal kind steps back
// twice from kind 0 to kind 4 (the only kind a beaten side of one squad earns) and goes to the first man, Back; the
// result film, skipped with Escape, which returns after its 4 s; Save Game, the pop-up's name cleared and a name
// typed, confirmed; Next Battle, which saves the game and opens the strategic map of the medium battle, and its Next,
// the purchase of that battle.
std::string OperationWalk() {
    std::string walk = IntoOperationBattle(kSecondLineY);
    walk += "at 1000: post surrender\nat 1090: capture debriefing.png\n";
    walk += ClickAt(1110, kRosterButton);
    walk += "at 1165: capture roster.png\n";
    walk += ClickAt(1170, kMedalKindLeft);
    walk += ClickAt(1180, kMedalKindLeft);
    walk += ClickAt(1190, kFirstAward);
    walk += "at 1205: capture medal.png\n";
    walk += ClickAt(1210, kRosterBack);
    walk += ClickAt(1265, {kVideoX, kVideoY});
    walk += "at 1290: capture film.png\n";
    walk += KeyAt(1295, "Escape");
    walk += "at 1450: capture back.png\n";
    walk += ClickAt(1460, {kSaveGameX, kBottomButtonsY});
    for (int k = 0; k < kDefaultNameLength; ++k) {
        walk += KeyAt(1500 + 2 * k, "Backspace");
    }
    walk += "at 1516: type " + std::string(kTypedName) + "\nat 1520: capture typed.png\n";
    walk += ClickAt(1525, {kConfirmX, kConfirmY});
    walk += ClickAt(1575, {kNextBattleX, kBottomButtonsY});
    walk += "at 1650: capture strategic.png\n";
    walk += ClickAt(1660, {kMissionNextX, kMissionNextY});
    walk += "at 1710: capture purchase.png\nat 1715: close\n";
    return walk;
}

// The Bridgehead operation's first battle, the Stand, with the time limit of 15 minutes: the squad, given no order,
// holds the farm against the German platoon until the battle ends by kStandTimeLimitMs; on the debriefing the roster,
// Back and Next Battle (the automatic save of the squad); the strategic map's Next; the purchase of the second battle,
// its Next; that battle started, surrendered, and the roster of its debriefing.
std::string BridgeheadWalk() {
    std::string walk = IntoOperationBattle(kThirdLineY, true);
    walk += WhenClick(kDebriefing, 1, 80, kRosterButton);
    walk += WhenLine(kDebriefing, 1, 145, "capture roster.png") + WhenLine(kDebriefing, 1, 145, "fates");
    walk += WhenClick(kDebriefing, 1, 147, kAxisRoster);
    walk += WhenLine(kDebriefing, 1, 160, "capture axis.png");
    walk += WhenClick(kDebriefing, 1, 165, kRosterBack);
    walk += WhenClick(kDebriefing, 1, 225, {kNextBattleX, kBottomButtonsY});
    walk += WhenClick(kStrategicMap, 2, 70, {kMissionNextX, kMissionNextY});
    walk += WhenLine(kPurchase, 2, 40, "capture purchase.png");
    walk += WhenClick(kPurchase, 2, 50, {kMissionNextX, kMissionNextY});
    walk += WhenClick(kBattleScreen, 2, 89, {694, 486});
    walk += WhenLine(kBattleScreen, 2, 199, "post start") + WhenLine(kBattleScreen, 2, 284, "post surrender");
    walk += WhenClick(kDebriefing, 2, 80, kRosterButton);
    return walk + WhenLine(kDebriefing, 2, 145, "capture roster2.png") + WhenLine(kDebriefing, 2, 150, "close");
}

// The next start: mission selection's operation tab with saved games on.
std::string SavedGamesWalk() {
    std::string walk = ClickAt(400, {240, 685});
    walk += ClickAt(460, kOperationTab);
    walk += ClickAt(520, kSavedSwitch);
    walk += "at 540: move 100 100\nat 560: capture saves.png\nat 565: close\n";
    return walk;
}

// The frame of the data set's result film that the capture shows in the middle of the screen, or -1 for none.
std::int32_t ResultFilmFrame(const Pixels& pixels, const std::string& file) {
    for (const datakit::DataSetFilm& film : datakit::ResultFilms()) {
        if (film.file == file && !pixels.empty()) {
            return testsupport::FrameCentredOn([&pixels](std::int32_t x, std::int32_t y) { return At(pixels, x, y); },
                                               kWidth, kHeight, testsupport::PaintedFrames(film.plan));
        }
    }
    return -1;
}

// Pixels of the list's line inked by its entry: black, or dark red when selected, on the light list box.
int ListInk(const Pixels& pixels, int line) {
    constexpr int kLineHeight = 21;
    int ink = 0;
    for (int y = 250 + line * kLineHeight; y < 250 + (line + 1) * kLineHeight && !pixels.empty(); ++y) {
        for (int x = 319; x < 688; ++x) {
            const std::uint32_t colour = At(pixels, x, y);
            ink += ((colour >> 8) & 0xFF) < 0x50 && (colour & 0xFF) < 0x50 ? 1 : 0;
        }
    }
    return ink;
}

// Pixels of the row's bar that starts at the offset from the row's left cut from the block of that colour.
int RowBar(const Pixels& pixels, int row, int offset, const char* colour) {
    return PixelsOfPicture(pixels, std::string("menus/gizmos/") + colour + "_block.bmp", kRowLeft + offset,
                           kRowTop + kRowStep * row + 3);
}

// Pixels that differ between two rosters in the row's name.
int NameChanges(const Pixels& before, const Pixels& after, int row) {
    const int top = kRowTop + kRowStep * row;
    int changes = 0;
    for (int y = top + 2; y < top + 14 && !before.empty() && !after.empty(); ++y) {
        for (int x = kRowLeft + 22; x < kRowLeft + 118; ++x) {
            changes += At(before, x, y) != At(after, x, y) ? 1 : 0;
        }
    }
    return changes;
}

// The life states of the men of each side's first group, as a scripted run's "fates" logged them.
std::map<int, std::vector<int>> FirstGroupsFates(const std::string& log) {
    const std::regex line("Scripted run: side ([01]), group [0-9]+, life states((?: [0-9])*)\n");
    std::map<int, std::vector<int>> fates;
    for (auto found = std::sregex_iterator(log.begin(), log.end(), line); found != std::sregex_iterator(); ++found) {
        const int side = std::stoi((*found)[1]);
        if (fates.count(side) == 0) {
            std::istringstream states((*found)[2]);
            fates[side] = {std::istream_iterator<int>(states), std::istream_iterator<int>()};
        }
    }
    return fates;
}

class AfterBattleTest : public ScriptedBattleTest {
protected:
    // The screen on top in the state line of the step, with the step, so that a failure names it.
    std::string Top(std::int32_t step) const {
        const std::string state = StateAt(step);
        return state.substr(0, state.find(',')) + " (step " + std::to_string(step) + ")";
    }
    static std::string Expected(const char* top, std::int32_t step) {
        return "top " + std::string(top) + " (step " + std::to_string(step) + ")";
    }
};

// An operation's battle ends, the debriefing and its roster show the men and take a medal, the result film returns,
// the game is saved under a typed name and at the next battle; the next battle's map shows the first one's result and
// its purchase opens. A later start lists both saved games.
TEST_F(AfterBattleTest, AnOperationGoesOnFromTheDebriefingToItsNextBattle) {
    PlayScript(OperationWalk());

    EXPECT_GT(ListInk(Captured("operations.png"), 1), 20) << "Breakout on the list";
    EXPECT_TRUE(ShowsTheDebriefing(Captured("debriefing.png"))) << Tail(Log());
    EXPECT_EQ(Top(1090), Expected("DebriefingScreen", 1090));

    // The first man's row: the surrender icon where his morale bar would be (the beaten side went out of action);
    // the medal gives him its ribbon and leaves his other bars as they were: out of action, he gained nothing.
    const Pixels roster = Captured("roster.png");
    EXPECT_EQ(Top(1165), Expected("SoldierDetailScreen", 1165));
    EXPECT_TRUE(ShowsTheRoster(roster));
    EXPECT_TRUE(PictureAt(roster, "menus/gizmos/surrender_icon.bmp", kRowLeft + 175, kRowTop + 3));
    const Pixels medal = Captured("medal.png");
    EXPECT_TRUE(FirstRibbonShows(medal, 0, "mini_armyc.bmp")) << "the ribbon of kind 4";
    for (const int offset : {149, 201, 227, 279}) {
        EXPECT_EQ(RowBar(roster, 0, offset, "blue"), 0) << offset;
        EXPECT_EQ(RowBar(medal, 0, offset, "blue"), 0) << offset;
        EXPECT_EQ(RowBar(medal, 0, offset, "green"), RowBar(roster, 0, offset, "green")) << offset;
    }

    EXPECT_EQ(Top(1290), Expected("VictoryVideoScreen", 1290));
    EXPECT_GE(ResultFilmFrame(Captured("film.png"), "videos/ammdefeat.avi"), 0)
        << "the Allied major defeat's film plays";
    EXPECT_TRUE(ShowsTheDebriefing(Captured("back.png"))) << "back from the film";
    EXPECT_TRUE(ShowsTheSavePopUp(Captured("typed.png")));
    EXPECT_EQ(Top(1520), Expected("SavePopupScreen", 1520));

    const Pixels strategic = Captured("strategic.png");
    EXPECT_TRUE(ShowsTheStrategicMap(strategic));
    EXPECT_EQ(Top(1650), Expected("StrategicScreen", 1650));
    EXPECT_TRUE(ResultMarkerAt(strategic, "menus/gizmos/axis_marker.bmp", kMarkerLeft, kMarkerTop))
        << "the surrendered battle's result: an Axis victory";
    EXPECT_NE(StateAt(1650).find("battle 9"), std::string::npos) << StateAt(1650);
    EXPECT_TRUE(ShowsThePurchase(Captured("purchase.png")));

    const std::string saves = fixture_.Path() + "/game/save/operations/";
    EXPECT_TRUE(std::filesystem::exists(saves + kTypedName + ".sav")) << "the typed name";
    EXPECT_TRUE(std::filesystem::exists(saves + "default.sav")) << "the automatic save";

    fixture_.WriteFile("saves.txt", SavedGamesWalk());
    StartScript("saves.txt");
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());
    const Pixels listed = Captured("saves.png");
    EXPECT_TRUE(ShowsMissionSelection(listed));
    EXPECT_GT(ListInk(listed, 0), 20) << "the first saved game";
    EXPECT_GT(ListInk(listed, 1), 20) << "the second saved game";
    EXPECT_EQ(ListInk(listed, 2), 0) << "and no third";
}

// An operation's battle held with a man wounded or killed and the others fit: the roster shows each man of either side
// as the battle left him, fit, wounded, incapacitated or killed; Next Battle saves the squad with its lost man
// replaced; the next battle's purchase holds it in the force, and the next battle fields it: its roster names the fit
// men as before, and a recruit in the lost man's place.
TEST_F(AfterBattleTest, TheMenKeptFromABattleFightTheNextOne) {
    const std::string log = PlayScript(BridgeheadWalk(), {{"TAVO_TEST_TIME_LIMIT", kStandTimeLimitMs}});

    EXPECT_GT(ListInk(Captured("operations.png"), 2), 20) << "Bridgehead on the list";
    // Each man of either side shows what the battle made of him: the roster opens on a side's first group, and the
    // run logged each man's life state while the roster showed.
    const Pixels roster = Captured("roster.png");
    ASSERT_TRUE(ShowsTheRoster(roster)) << Tail(log);
    const Pixels axis = Captured("axis.png");
    ASSERT_TRUE(ShowsTheRoster(axis)) << Tail(log);
    const std::map<int, std::vector<int>> fates = FirstGroupsFates(log);
    ASSERT_EQ(fates.size(), 2u) << Tail(log);
    ASSERT_EQ(fates.at(0).size(), static_cast<std::size_t>(kSquadMen));
    std::map<std::string, int> seen;
    struct Shown {
        const Pixels& roster;
        int side;
        const char* woundRibbon;
    };
    for (const Shown shown : {Shown{roster, 0, "mini_ph.bmp"}, Shown{axis, 1, "mini_wb.bmp"}}) {
        const std::vector<int>& lives = fates.at(shown.side);
        for (std::size_t row = 0; row < lives.size(); ++row) {
            const std::string state = StateShown(shown.roster, static_cast<int>(row), shown.woundRibbon);
            ++seen[state];
            EXPECT_EQ(state, kLifeStates.at(static_cast<std::size_t>(lives[row])))
                << "side " << shown.side << ", row " << row;
        }
    }
    // The battle left men to tell apart: killed, and wounded or incapacitated, whom the roster draws alike but for
    // their state bars.
    EXPECT_GT(seen["killed"], 0);
    EXPECT_GT(seen["wounded"] + seen["incapacitated"], 0);
    std::vector<bool> fit;
    for (const int life : fates.at(0)) {
        fit.push_back(life == 1);
    }
    EXPECT_GT(std::count(fit.begin(), fit.end(), true), 0) << "the squad's fit men";
    EXPECT_GT(std::count(fit.begin(), fit.end(), false), 0) << "the squad's men wounded or killed";

    const std::int32_t purchaseStep = EntryStep(kPurchase, 2) + 40;
    EXPECT_EQ(Top(purchaseStep), Expected("TaskForceScreen", purchaseStep));
    const Pixels purchase = Captured("purchase.png");
    EXPECT_TRUE(ShowsThePurchase(purchase));
    EXPECT_GT(ForceRowInk(purchase, 0), 10) << "the squad kept, in the force's list";
    EXPECT_EQ(ForceRowInk(purchase, 1), 0) << "and nothing more";
    EXPECT_TRUE(std::filesystem::exists(fixture_.Path() + "/game/save/operations/default.sav"));

    const Pixels next = Captured("roster2.png");
    ASSERT_TRUE(ShowsTheRoster(next)) << Tail(Log());
    for (int row = 0; row < kSquadMen; ++row) {
        if (fit[static_cast<std::size_t>(row)]) {
            EXPECT_EQ(NameChanges(roster, next, row), 0) << "row " << row << ": the same man";
        } else {
            EXPECT_GT(NameChanges(roster, next, row), 0) << "row " << row << ": a recruit";
            EXPECT_FALSE(FirstRibbonShows(next, row, "mini_ph.bmp")) << "row " << row << ": who has no wound medal";
        }
    }
}

// The main menu's sixth button, a school and its purchase lead into the school's battle.
TEST_F(AfterBattleTest, ASchoolOfBasicTrainingLeadsIntoItsBattle) {
    std::string walk = ClickAt(405, {911, 685});
    walk += ClickAt(475, {173, 232});
    walk += "at 530: capture school.png\n";
    walk += ClickAt(535, {kFirstOfferX, kFirstOfferY});
    walk += ClickAt(545, {kMissionNextX, kMissionNextY});
    walk += "at 640: capture battle.png\nat 645: close\n";
    PlayScript(walk);
    EXPECT_TRUE(ShowsThePurchase(Captured("school.png"))) << Tail(Log());
    EXPECT_EQ(Top(530), Expected("TaskForceScreen", 530));
    const std::string state = StateAt(640);
    EXPECT_EQ(state.substr(0, state.find(", campaign")), "top ChatPanel, screen 13, phase 3")
        << "the battle screen in deployment";
    EXPECT_NE(state.find("NCO School"), std::string::npos) << state;
    const Pixels battle = Captured("battle.png");
    ASSERT_FALSE(battle.empty());
    EXPECT_FALSE(Near(At(battle, 512, 700), kBlack, kTolerance)) << "the battlefield";
}

} // namespace
} // namespace e2e
