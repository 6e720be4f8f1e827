/*
 * Supplies what scripted battles need at both ends: the text of the input script and the checks on
 * what the run left behind. The line builders are joined into one script, which PlayScript writes
 * to the fixture's folder and runs to the program's exit, returning the log. ReadRecordedBattle
 * then takes the step count from that log and the orders from the recorded file, and
 * ExpectTheRunnerReplays plays them again in the headless runner with the same seed, comparing
 * digests. The picture checks tell from a capture's pixels which screen or switch is showing.
 */
#include "tests/e2e/ScriptedBattle.h"

#include "tests/support/CommandOutput.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/DebriefingPictures.h"
#include "tools/datakit/screens/EditorPictures.h"
#include "tools/datakit/screens/MissionSelectionPictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace e2e {

// The right and bottom edges are exclusive, so neighbouring rectangles share no pixel. An empty
// capture counts 0 without being indexed.
int PixelsNear(const Pixels& pixels, std::uint32_t colour, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom && !pixels.empty(); ++y) {
        for (int x = left; x < right; ++x) {
            count += Near(At(pixels, x, y), colour, kTolerance) ? 1 : 0;
        }
    }
    return count;
}

namespace {

// The task force's list on the purchase: its rows' extent.
constexpr int kForceListLeft = 687;
constexpr int kForceListRight = 840;
constexpr int kFirstForceRowTop = 234;
constexpr int kForceRowHeight = 17;

} // namespace

// Row 2, for example, covers the lines from 234 + 2 * 17 = 268 up to, but not including, 285.
int ForceRowInk(const Pixels& pixels, int row) {
    const int top = kFirstForceRowTop + row * kForceRowHeight;
    return PixelsNear(pixels, kBlack, kForceListLeft, top, kForceListRight, top + kForceRowHeight);
}

Pixels ForceRows(const Pixels& pixels, int rows) {
    return Region(pixels, kForceListLeft, kFirstForceRowTop, kForceListRight,
                  kFirstForceRowTop + rows * kForceRowHeight);
}

// Counts over the screen's whole width, so anything of a similar colour between the two lines is
// counted along with the letters. An empty capture gives 0.
int ChatInk(const Pixels& pixels, std::uint32_t colour, int top, int bottom) {
    constexpr int kLettersTolerance = 0x28;
    int count = 0;
    for (int y = top; y < bottom && !pixels.empty(); ++y) {
        for (int x = 0; x < kWidth; ++x) {
            count += Near(At(pixels, x, y), colour, kLettersTolerance) ? 1 : 0;
        }
    }
    return count;
}

std::string ScriptLine(int step, const std::string& action) {
    return "at " + std::to_string(step) + ": " + action + "\n";
}

// ClickAt(505, {240, 685}) yields "at 505: move 240 685", "at 507: press left" and "at 509:
// release left", the same lines that open kIntoBattle. The click takes up the steps to 509, so a
// following action belongs after that.
std::string ClickAt(int step, Point at) {
    return ScriptLine(step, "move " + std::to_string(at.x) + " " + std::to_string(at.y)) +
           ScriptLine(step + 2, "press left") + ScriptLine(step + 4, "release left");
}

std::string KeyAt(int step, const std::string& key) {
    return ScriptLine(step, "keydown " + key) + ScriptLine(step + 1, "keyup " + key);
}

std::string CaptureAt(int step, const std::string& name) {
    return ScriptLine(step, "capture " + name);
}

// The step is counted from entering the screen, not from the program's start, so a line holds
// however long the earlier screens took. WhenLine(13, 1, 30, "press left") gives "when ScreenState
// is 13, entry 1, after 30 steps: press left".
std::string WhenLine(std::int32_t screen, int entry, int after, const std::string& action) {
    return "when ScreenState is " + std::to_string(screen) + ", entry " + std::to_string(entry) + ", after " +
           std::to_string(after) + " steps: " + action + "\n";
}

std::string WhenKey(std::int32_t screen, int entry, int after, const std::string& key) {
    return WhenLine(screen, entry, after, "keydown " + key) + WhenLine(screen, entry, after + 1, "keyup " + key);
}

std::string WhenClick(std::int32_t screen, int entry, int after, Point at) {
    return WhenLine(screen, entry, after, "move " + std::to_string(at.x) + " " + std::to_string(at.y)) +
           WhenLine(screen, entry, after + 2, "press left") + WhenLine(screen, entry, after + 4, "release left");
}

bool ShowsMissionSelection(const Pixels& pixels) {
    // Its title strip: the list, the preview and the lit switches cover much of the rest.
    constexpr testsupport::PicturePart kTitle{0, 0, kWidth, 140};
    return PictureAt(pixels, datakit::kMissionPageFile, 0, 0, kTitle);
}

bool ShowsTheStrategicMap(const Pixels& pixels) {
    return PictureAt(pixels, "menus/strategic/strat_screen.bmp", 0, 0);
}

bool ShowsThePurchase(const Pixels& pixels) {
    return PictureAt(pixels, "menus/taskforce/task_force_selection_tavo.bmp", 0, 0);
}

bool SavedSwitchOn(const Pixels& pixels) {
    return PictureAt(pixels, "menus/gizmos/save_1.bmp", 630, 191);
}

bool AlliesSwitchOn(const Pixels& pixels) {
    return PictureAt(pixels, "menus/gizmos/ss_allies.bmp", 72, 258);
}

bool AxisSwitchOn(const Pixels& pixels) {
    return PictureAt(pixels, "menus/gizmos/ss_axis.bmp", 167, 258);
}

bool ShowsTheEditor(const Pixels& pixels) {
    return PictureAt(pixels, datakit::kEditorPageFile, 0, 0, {0, 0, 473, kHeight});
}

bool ShowsTheSavePopUp(const Pixels& pixels) {
    return PictureAt(pixels, "menus/common/savegame_window_tavo.bmp", 337, 319);
}

bool ShowsHill108sMap(const Pixels& pixels) {
    return PictureAt(pixels, datakit::kOverlayMapFile, 473, 59);
}

// Each side's place is searched for all five of its own result pictures, and any one will do: the
// check does not ask which result it is, nor whether the two sides' results agree. The page alone
// is not enough; both places must show a result.
bool ShowsTheDebriefing(const Pixels& pixels) {
    const auto resultShown = [&](const char* side, int top) {
        std::vector<std::string> files;
        for (const char* level : {"major_defeat", "minor_defeat", "draw", "minor_victory", "major_victory"}) {
            files.push_back(std::string("menus/debriefing/") + side + level + ".bmp");
        }
        return WhichShown(pixels, files, 55, top) >= 0;
    };
    return PictureAt(pixels, datakit::kDebriefingPageFile, 0, 0) && resultShown("allied_", 199) &&
           resultShown("axis_", 424);
}

// Only the last "BattleRecord: " line counts, and it must report the file as written. From
// "BattleRecord: 640 steps, written" the text between the 14-character prefix and the next space
// is taken, giving "640". The steps stay a string, since they are only passed on to the runner's
// command line.
RecordedBattle ReadRecordedBattle(const std::string& log, const std::string& file) {
    const std::vector<std::string> recordedLines = testsupport::LinesStartingWith(log, "BattleRecord: ");
    if (recordedLines.empty() || recordedLines.back().find(" steps, written") == std::string::npos) {
        return {};
    }
    const std::string& last = recordedLines.back();
    const std::size_t count = std::string("BattleRecord: ").size();
    std::ifstream in(file);
    return {std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
            last.substr(count, last.find(' ', count) - count)};
}

testsupport::CommandOutput RunTheRecording(const std::string& switches, const std::string& folder,
                                           const std::string& battleName, const std::string& file,
                                           const RecordedBattle& battle) {
    using testsupport::ShellQuoted;
    // The switches go in unquoted so that the shell splits several of them into separate
    // arguments, and an empty string adds none. The steps are unquoted too and must not be empty,
    // or the arguments after them would move up one place. The runner reads the orders from the
    // file, not from battle.orders.
    return testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " + switches + " " + ShellQuoted(folder) + " " +
                                   ShellQuoted(battleName) + " " + battle.steps + " 10 " + ShellQuoted(file) + " " +
                                   kSeed);
}

void ExpectTheRunnerReplays(const std::string& folder, const std::string& log, const std::string& file,
                            const RecordedBattle& battle) {
    const testsupport::CommandOutput runner = RunTheRecording("", folder, "Hill 108 Small", file, battle);
    ASSERT_EQ(runner.status, 0) << runner.text;
    const std::vector<std::string> played = testsupport::DigestLines(log);
    // Two empty lists would compare equal, so the run must first have logged more than 50 digests,
    // which at one every ten steps means a battle of some 500 steps.
    EXPECT_GT(played.size(), 50u);
    EXPECT_EQ(played, testsupport::DigestLines(runner.text)) << battle.orders;
}

std::string ScriptedBattleTest::PlayScript(const std::string& script,
                                           const std::vector<std::pair<std::string, std::string>>& testModes) {
    // The script must be on disk before the program starts.
    fixture_.WriteFile("script.txt", script);
    std::vector<std::pair<std::string, std::string>> variables = {{"TAVO_TEST_RECORD", RecordedPath()},
                                                                  {"TAVO_TEST_SEED", kSeed}};
    variables.insert(variables.end(), testModes.begin(), testModes.end());
    StartScript("script.txt", variables);
    // A failed expectation does not end the function, so the caller gets the log even after a bad
    // exit. The log is read only once the wait is over, so that it holds the program's last lines
    // as well.
    EXPECT_EQ(WaitForExit(kScriptPatience), 0) << Tail(Log());
    const std::string log = Log();
    // Looks for a sanitizer's report in its own right, as one can be printed without changing the
    // exit status.
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << Tail(log);
    return log;
}

} // namespace e2e
