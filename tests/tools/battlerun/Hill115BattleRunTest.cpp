#include "tests/support/CommandOutput.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

using testsupport::CommandOutput;
using testsupport::ShellQuoted;

// The campaign's first battle on Hill 115, computer against computer from one seed, twice at once: the world and its
// cover map load, both sides deploy either side of the valley, the battle starts and runs to its
// time limit, and both runs print the same digests and results.
TEST(Hill115BattleRunTest, TheFordIsPlayedAlikeTwiceFromOneSeed) {
    const std::string command = ShellQuoted(TAVO_BATTLERUN) + " --computer-both --time-limit 20000 " +
                                ShellQuoted(testsupport::ProgramDataSet()) + " 'Hill 115 Ford' 5000 200 - 5";
    std::future<CommandOutput> second = std::async(std::launch::async, testsupport::RunCommand, command);
    const CommandOutput first = testsupport::RunCommand(command);
    ASSERT_EQ(first.status, 0) << first.text;
    EXPECT_EQ(first.text, second.get().text);
    for (const char* line :
         {"BattleRun: player 0 deploys", "BattleRun: player 1 deploys", "starts the battle on the deployment",
          "BattleRun: player 0 sends Order", "BattleRun: player 1 sends Order",
          "ends the battle: the time limit of 20000 ms", "BattleRun: results "}) {
        EXPECT_NE(first.text.find(line), std::string::npos) << line << "\n" << first.text;
    }
    EXPECT_FALSE(testsupport::DigestLines(first.text).empty());
}

} // namespace
