#include "tests/e2e/ScriptedBattle.h"

#include "tests/support/CommandOutput.h"
#include "tests/support/PictureOnScreen.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tools/datakit/BattlePopUpPictures.h"
#include "tools/datakit/DebriefingPictures.h"
#include "tools/datakit/InterfacePictures.h"
#include "tools/datakit/MarkerPictures.h"
#include "tools/datakit/MissionSelectionPictures.h"
#include "tools/datakit/StrategicPictures.h"
#include "tools/datakit/TaskForcePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

namespace e2e {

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

int ForceRowInk(const Pixels& pixels, int row) {
    const int top = kFirstForceRowTop + row * kForceRowHeight;
    return PixelsNear(pixels, kBlack, kForceListLeft, top, kForceListRight, top + kForceRowHeight);
}

Pixels ForceRows(const Pixels& pixels, int rows) {
    return Region(pixels, kForceListLeft, kFirstForceRowTop, kForceListRight,
                  kFirstForceRowTop + rows * kForceRowHeight);
}

int MarkerKeysShown(const Pixels& pixels, int left, int top, int right, int bottom) {
    return static_cast<int>(std::count_if(datakit::kMarkerPictures.begin(), datakit::kMarkerPictures.end(),
                                          [&](const datakit::MarkerPicture& marker) {
                                              return PixelsNear(pixels, marker.key, left, top, right, bottom) > 20;
                                          }));
}

bool KeyShown(const Pixels& pixels, int left, int top, int width, int height, std::uint32_t key) {
    const datakit::PicturePoint point = datakit::KeyPointOf(width, height);
    return !pixels.empty() && Near(At(pixels, left + point.x, top + point.y), key, kTolerance);
}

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

namespace {

bool ShowsPage(const Pixels& pixels, std::string_view file) {
    return testsupport::PictureShown(pixels, file, {});
}

} // namespace

bool ShowsMissionSelection(const Pixels& pixels) {
    return ShowsPage(pixels, datakit::kMissionPageFile);
}

bool ShowsTheStrategicMap(const Pixels& pixels) {
    return ShowsPage(pixels, "menus/strategic/strat_screen.bmp");
}

bool ShowsThePurchase(const Pixels& pixels) {
    return ShowsPage(pixels, "menus/taskforce/task_force_selection_tavo.bmp");
}

bool ShowsTheSurrenderBox(const Pixels& pixels) {
    const datakit::PicturePoint key = datakit::KeyPointOf(200, 100);
    return !pixels.empty() && Near(At(pixels, 412 + key.x, 284 + key.y), datakit::kSurrenderBoxKey, kTolerance);
}

bool ShowsTheDebriefing(const Pixels& pixels) {
    const datakit::PicturePoint page = datakit::KeyPointOf(kWidth, kHeight);
    const datakit::PicturePoint result =
        datakit::KeyPointOf(datakit::kResultPictureWidth, datakit::kResultPictureHeight);
    const auto resultShown = [&](int top, const std::array<std::uint32_t, 5>& keys) {
        return std::any_of(keys.begin(), keys.end(), [&](std::uint32_t key) {
            return Near(At(pixels, 55 + result.x, top + result.y), key, kTolerance);
        });
    };
    return !pixels.empty() && Near(At(pixels, page.x, page.y), datakit::kDebriefingPageKey, kTolerance) &&
           resultShown(199, datakit::kResultPictureKeys[0]) && resultShown(424, datakit::kResultPictureKeys[1]);
}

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
    return testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " + switches + " " + ShellQuoted(folder) + " " +
                                   ShellQuoted(battleName) + " " + battle.steps + " 10 " + ShellQuoted(file) + " " +
                                   kSeed);
}

void ExpectTheRunnerReplays(const std::string& folder, const std::string& log, const std::string& file,
                            const RecordedBattle& battle) {
    const testsupport::CommandOutput runner = RunTheRecording("", folder, "Hill 108 Small", file, battle);
    ASSERT_EQ(runner.status, 0) << runner.text;
    const std::vector<std::string> played = testsupport::DigestLines(log);
    EXPECT_GT(played.size(), 50u);
    EXPECT_EQ(played, testsupport::DigestLines(runner.text)) << battle.orders;
}

std::string ScriptedBattleTest::PlayScript(const std::string& script,
                                           const std::vector<std::pair<std::string, std::string>>& testModes) {
    fixture_.WriteFile("script.txt", script);
    std::vector<std::pair<std::string, std::string>> variables = {{"TAVO_TEST_RECORD", RecordedPath()},
                                                                  {"TAVO_TEST_SEED", kSeed}};
    variables.insert(variables.end(), testModes.begin(), testModes.end());
    StartScript("script.txt", variables);
    EXPECT_EQ(WaitForExit(kScriptPatience), 0) << Tail(Log());
    const std::string log = Log();
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << Tail(log);
    return log;
}

} // namespace e2e
