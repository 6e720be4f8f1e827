#pragma once

#include "tests/e2e/GameProgram.h"

#include <string>
#include <vector>

namespace e2e {

// The seed the scripted battles inject at the battle's creation, which the runner's replay is given too.
inline constexpr const char* kSeed = "7";
// The script's way into Hill 108 Small's deployment: the main menu's first button and mission selection's Next, then
// the briefing's button closes the briefing and the next-group key brings the camera to a group, whose orders menu it
// opens.
inline constexpr const char* kIntoDeployment = R"(at 505: move 240 685
at 507: press left
at 509: release left
at 575: move 710 686
at 577: press left
at 579: release left
at 700: move 694 486
at 702: press left
at 704: release left
at 710: move 300 600
at 712: keydown [
at 714: keyup [
)";
// A scripted battle of a thousand steps and more with its captures, in the sanitized build on a loaded machine.
inline constexpr auto kScriptPatience = 2 * kBattlePatience;
// The bottom panel covers the screen from here down.
inline constexpr int kPanelTop = 619;

// Pixels within the tolerance of the colour in the rectangle.
int PixelsNear(const Pixels& pixels, std::uint32_t colour, int left = 0, int top = 0, int right = kWidth,
               int bottom = kHeight);

// How many of the marker pictures show their key blocks (more than a few pixels of them) in the rectangle.
int MarkerKeysShown(const Pixels& pixels, int left = 0, int top = 0, int right = kWidth, int bottom = kHeight);

// Mission selection's page shows its key block.
bool ShowsMissionSelection(const Pixels& pixels);
// Where mission selection's Next is clicked.
inline constexpr int kMissionNextX = 710;
inline constexpr int kMissionNextY = 686;

// The surrender pop-up's box shows its key block.
bool ShowsTheSurrenderBox(const Pixels& pixels);
// The debriefing's page shows its key block, and each side's place a result picture of that side.
bool ShowsTheDebriefing(const Pixels& pixels);

// A scripted run's battle, as the test mode logged and recorded it: the order file it wrote and the steps it played.
struct RecordedBattle {
    std::string orders;
    std::string steps;
};
// Reads what the run recorded into the file; no steps when it wrote nothing.
RecordedBattle ReadRecordedBattle(const std::string& log, const std::string& file);
// The headless runner, given the order file and the seed on the data set in the folder, prints the digests the run
// logged, step for step.
void ExpectTheRunnerReplays(const std::string& folder, const std::string& log, const std::string& file,
                            const RecordedBattle& battle);

// The test modes' program playing a script, with the battle's orders recorded from the seed.
class ScriptedBattleTest : public GameProgramTest {
protected:
    // Plays the script to its end and expects a clean exit; the run's log.
    std::string PlayScript(const std::string& script);
    std::string RecordedPath() const { return fixture_.Path() + "/recorded.txt"; }
};

} // namespace e2e
