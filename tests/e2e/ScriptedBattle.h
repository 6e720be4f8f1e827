#pragma once

#include "tests/e2e/GameProgram.h"
#include "tests/e2e/KitPictures.h"
#include "tests/support/CommandOutput.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// The seed the scripted battles inject at the battle's creation, which the runner's replay is given too.
inline constexpr const char* kSeed = "7";
// The script's road into Hill 108 Small: the main menu's first button; on mission selection the battle's line of the
// sorted list and Next; the strategic map's Next; on the purchase both groups on offer bought by two clicks on the
// first line, which the second takes once the first is bought (the battle gives the person no force to go with, and
// the walks order his second group), and Next, after which the battle loads and its battle screen opens.
inline constexpr const char* kIntoBattle = R"(at 505: move 240 685
at 507: press left
at 509: release left
at 575: move 400 323
at 577: press left
at 579: release left
at 585: move 710 686
at 587: press left
at 589: release left
at 630: move 710 686
at 632: press left
at 634: release left
at 670: move 400 242
at 672: press left
at 674: release left
at 676: press left
at 678: release left
at 680: move 710 686
at 682: press left
at 684: release left
)";
// Then the briefing's button closes the briefing and the next-group key brings the camera to a group, whose orders
// menu it opens.
inline const std::string kIntoDeployment = std::string(kIntoBattle) + R"(at 790: move 694 486
at 792: press left
at 794: release left
at 800: move 300 600
at 802: keydown [
at 804: keyup [
)";
// A scripted campaign of three battles, some 3,600 steps with its captures, in the sanitized build on a loaded machine
// (some 450 s beside the rest of CI on 8 cores).
inline constexpr auto kScriptPatience = 4 * kBattlePatience;
// The bottom panel covers the screen from here down.
inline constexpr int kPanelTop = 619;

// Pixels within the tolerance of the colour in the rectangle.
int PixelsNear(const Pixels& pixels, std::uint32_t colour, int left = 0, int top = 0, int right = kWidth,
               int bottom = kHeight);

// Mission selection's, the strategic map's and the purchase's pages show.
bool ShowsMissionSelection(const Pixels& pixels);
bool ShowsTheStrategicMap(const Pixels& pixels);
bool ShowsThePurchase(const Pixels& pixels);
// The black ink of the purchase's row in the task force's list (0 the first): a group's name and figures.
int ForceRowInk(const Pixels& pixels, int row);
// The pixels of the list's first rows, row by row.
Pixels ForceRows(const Pixels& pixels, int rows);
// A point where a walk clicks.
struct Point {
    int x;
    int y;
};
// The main menu's first button, the road into the battle.
inline constexpr Point kFirstMenuButton{240, 685};
// Where Next is clicked on each of the three.
inline constexpr int kMissionNextX = 710;
inline constexpr int kMissionNextY = 686;
// Hill 108 Small's line on mission selection, the fourth of the sorted battles.
inline constexpr int kSmallBattleX = 400;
inline constexpr int kSmallBattleY = 323;
// The purchase's first group on offer.
inline constexpr int kFirstOfferX = 400;
inline constexpr int kFirstOfferY = 242;

// Mission selection's operation tab, its map tab (the map's preview) and its saved-games switch.
inline constexpr Point kOperationTab{525, 217};
inline constexpr Point kMapTab{728, 483};
inline constexpr Point kSavedSwitch{665, 217};

// Mission selection's side switches, which a saved game's settings keep as they were.
inline constexpr Point kAlliesSwitch{108, 295};
inline constexpr Point kAxisSwitch{204, 295};
// Whether mission selection shows its saved-games switch on, its Allies' switch on, its Axis switch on.
bool SavedSwitchOn(const Pixels& pixels);
bool AlliesSwitchOn(const Pixels& pixels);
bool AxisSwitchOn(const Pixels& pixels);

// The screen states the walks pass through, as the state line names them ("screen <n>").
inline constexpr std::int32_t kMultiplayerChoice = 5;
inline constexpr std::int32_t kHostLobby = 6;
inline constexpr std::int32_t kJoinLobby = 7;
inline constexpr std::int32_t kMissionSelection = 8;
inline constexpr std::int32_t kMapPreview = 10;
inline constexpr std::int32_t kStrategicMap = 11;
inline constexpr std::int32_t kPurchase = 12;
inline constexpr std::int32_t kBattleScreen = 13;
inline constexpr std::int32_t kDebriefing = 14;

// A script's line: the action at the step.
std::string ScriptLine(int step, const std::string& action);
// A click of the left button at the step: the pointer moved there, pressed two steps later, released two after.
std::string ClickAt(int step, Point at);
// A key pressed at the step and let go at the next.
std::string KeyAt(int step, const std::string& key);
std::string CaptureAt(int step, const std::string& name);
// An action a number of steps after the game's n-th entry into the screen state, and a click as ClickAt makes it,
// counted so.
std::string WhenLine(std::int32_t screen, int entry, int after, const std::string& action);
std::string WhenClick(std::int32_t screen, int entry, int after, Point at);
// A key as KeyAt presses it, counted so.
std::string WhenKey(std::int32_t screen, int entry, int after, const std::string& key);

// The battle's chat log at the top left, its first line by the letters' middle rows, and the colours of this player's
// lines and of the other player's.
inline constexpr int kChatFirstLineTop = 43;
inline constexpr int kChatFirstLineBottom = 52;
inline constexpr std::uint32_t kOwnChatColour = 0xF97907;
inline constexpr std::uint32_t kOtherChatColour = 0xF90AAC;
// Pixels of the chat colour across the rows; the letters' edges blend into what is behind them.
int ChatInk(const Pixels& pixels, std::uint32_t colour, int top, int bottom);

// The editor's page shows (left of its map, which covers the rest), the save pop-up's window, and the editor's map
// Hill 108's picture.
bool ShowsTheEditor(const Pixels& pixels);
bool ShowsTheSavePopUp(const Pixels& pixels);
bool ShowsHill108sMap(const Pixels& pixels);
// The debriefing's page shows, and each side's place a result picture of that side.
bool ShowsTheDebriefing(const Pixels& pixels);

// A scripted run's battle, as the test mode logged and recorded it: the order file it wrote and the steps it played.
struct RecordedBattle {
    std::string orders;
    std::string steps;
};
// Reads what the run recorded into the file; no steps when it wrote nothing.
RecordedBattle ReadRecordedBattle(const std::string& log, const std::string& file);
// The headless runner's run of the battle of that name with the recorded order file, for its steps, and the seed on the
// data set in the folder, printing the digest every ten steps as the test mode logs it; `switches` go first.
testsupport::CommandOutput RunTheRecording(const std::string& switches, const std::string& folder,
                                           const std::string& battleName, const std::string& file,
                                           const RecordedBattle& battle);
// Hill 108 Small so: the runner prints the digests the run logged, step for step.
void ExpectTheRunnerReplays(const std::string& folder, const std::string& log, const std::string& file,
                            const RecordedBattle& battle);

// The test modes' program playing a script, with the battle's orders recorded from the seed.
class ScriptedBattleTest : public GameProgramTest {
protected:
    // Plays the script to its end, with the test modes' further variables, and expects a clean exit; the run's log.
    std::string PlayScript(const std::string& script,
                           const std::vector<std::pair<std::string, std::string>>& testModes = {});
    std::string RecordedPath() const { return fixture_.Path() + "/recorded.txt"; }
};

} // namespace e2e
