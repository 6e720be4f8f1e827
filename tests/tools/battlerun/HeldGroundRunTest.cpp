#include "tests/support/CommandOutput.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>
#include <vector>

namespace {

using testsupport::CommandOutput;
using testsupport::ShellQuoted;

// The computer on both sides of a battle of the data set, for at most that many steps from the seed.
CommandOutput ComputerBattle(const std::string& battle, const std::string& timeLimitMs, int steps, int seed) {
    return testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " --computer-both --time-limit " + timeLimitMs + " " +
                                   ShellQuoted(testsupport::ProgramDataSet()) + " " + ShellQuoted(battle) + " " +
                                   std::to_string(steps) + " 1000 - " + std::to_string(seed));
}

// The runner's line of the settled results.
std::string Results(const std::string& text) {
    const std::vector<std::string> lines = testsupport::LinesStartingWith(text, "BattleRun: results ");
    return lines.empty() ? std::string() : lines.back();
}

// What a side holds as its battle opens is worth its points at the end: the battle ends by its time limit before the
// sides meet, the forces whole, and the debriefing's victory points are those of the location each side's briefing
// gives it (50 a point of value), the other location being nobody's: the Germans' summit (4) on Hill 108, the Allies'
// summit in the last stand, the Allies' farmhouse (4) at the Stand.
TEST(HeldGroundRunTest, WhatASideHoldsAtTheStartScoresForItAtTheEnd) {
    const struct {
        const char* battle;
        const char* victoryPoints;
    } cases[] = {
        {"Hill 108 Summit", "victory points 0 200"},
        {"Hill 108 Storm", "victory points 200 0"},
        {"Hill 108 Stand", "victory points 200 0"},
    };
    std::vector<std::future<CommandOutput>> runs;
    for (const auto& c : cases) {
        runs.push_back(std::async(std::launch::async, ComputerBattle, c.battle, "3000", 200, 1));
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE(cases[k].battle);
        const CommandOutput run = runs[k].get();
        ASSERT_EQ(run.status, 0) << run.text;
        EXPECT_NE(run.text.find("ends the battle: the time limit of 3000 ms"), std::string::npos) << run.text;
        EXPECT_NE(Results(run.text).find(cases[k].victoryPoints), std::string::npos) << Results(run.text);
    }
}

// The Stand, which opens the Bridgehead operation, is a battle to fight, not one decided as it opens: from each of
// three seeds the German platoon comes for the farm and the two sides fight on for the five minutes of the time limit,
// men fall on both sides, and the farm the Allies still hold gives them the result.
TEST(HeldGroundRunTest, TheStandIsFoughtOutOverItsTimeLimit) {
    // Five minutes of 35 ms steps and a few more.
    constexpr int kSteps = 9000;
    // An Allied rifle squad and machine gun; a German rifle squad, machine gun and mortar.
    constexpr int kMen = 12 + 3 + 12 + 3 + 3;
    std::vector<std::future<CommandOutput>> runs;
    for (const int seed : {1, 2, 3}) {
        runs.push_back(std::async(std::launch::async, ComputerBattle, "Hill 108 Stand", "300000", kSteps, seed));
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE("seed " + std::to_string(k + 1));
        const CommandOutput run = runs[k].get();
        ASSERT_EQ(run.status, 0) << run.text;
        EXPECT_NE(run.text.find("ends the battle: the time limit of 300000 ms"), std::string::npos) << run.text;
        int fighting[2] = {0, 0};
        const std::size_t last = run.text.rfind("BattleRun: fighting soldiers ");
        ASSERT_NE(last, std::string::npos) << run.text;
        ASSERT_EQ(
            std::sscanf(run.text.c_str() + last, "BattleRun: fighting soldiers %d %d", &fighting[0], &fighting[1]), 2);
        EXPECT_GT(fighting[0], 0);
        EXPECT_GT(fighting[1], 0);
        EXPECT_LT(fighting[0] + fighting[1], kMen) << "nobody fell";
        EXPECT_NE(Results(run.text).find("victory points 200 "), std::string::npos) << Results(run.text);
    }
}

} // namespace
