#include "tests/support/CommandOutput.h"
#include "tests/support/FixtureFolder.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::CommandOutput;
using testsupport::ShellQuoted;

// Runs the runner on the default data set with the arguments after the data folder.
CommandOutput RunOnDataSet(const std::string& arguments) {
    return testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " + ShellQuoted(testsupport::ProgramDataSet()) +
                                   " " + arguments);
}

const std::string kSmallOrders = ShellQuoted(std::string(TAVO_DATA_DIR) + "/orders/hill 108 small.txt");

// Lock-step play rests on this: one seed and one order file give one battle, digest for digest.
TEST(BattleRunTest, OneSeedAndOrderFilePrintTheSameDigestsTwice) {
    const std::string arguments = "'Hill 108 Small' 60 10 " + kSmallOrders + " 7";
    const CommandOutput first = RunOnDataSet(arguments);
    const CommandOutput second = RunOnDataSet(arguments);
    ASSERT_EQ(first.status, 0) << first.text;
    ASSERT_EQ(second.status, 0) << second.text;
    EXPECT_EQ(first.text, second.text);
    std::string expected;
    for (int step = 10; step <= 60; step += 10) {
        const std::string mark = "BattleRun: step " + std::to_string(step) + " hash ";
        const std::size_t at = first.text.find(mark);
        ASSERT_NE(at, std::string::npos) << first.text;
        EXPECT_EQ(first.text.find('\n', at) - at, mark.size() + 16) << "16 hex digits: " << first.text;
    }
    EXPECT_EQ(first.text.find("step 5 "), std::string::npos) << first.text;
}

// Without an order file the battle starts once the screen fades in on the computer's deployment, as a person at the
// deployment screen would press the start: the computer's deploy moves come first and are taken. Nothing deploys
// the person's men, and the run says so.
TEST(BattleRunTest, WithoutAnOrderFileTheBattleStartsOnTheComputersDeployment) {
    const CommandOutput run = RunOnDataSet("'Hill 108 Small' 40 20");
    ASSERT_EQ(run.status, 0) << run.text;
    const std::size_t undeployed =
        run.text.find("BattleRun: no order file deploys player 0: his men stay undeployed where the set-up put them");
    const std::size_t deploys = run.text.find("BattleRun: player 1 deploys 2 groups");
    const std::size_t start = run.text.find(" starts the battle on the deployment");
    ASSERT_NE(undeployed, std::string::npos) << run.text;
    ASSERT_NE(deploys, std::string::npos) << run.text;
    ASSERT_NE(start, std::string::npos) << run.text;
    EXPECT_LT(undeployed, deploys) << run.text;
    EXPECT_LT(deploys, start) << run.text;
}

// One Hill 108 battle played by the computer on both sides until its time limit, and the same line for line from one
// seed: both deploy, the battle starts on that deployment, both wake after three seconds of battle and give orders,
// and the battle ends with a result for each slot.
// Each battle is a test of its own (they run side by side), and the two runs of one battle run at once.
struct ComputerBattle {
    const char* name;
    // Long enough for the first orders, short enough for a test.
    const char* timeLimitMs;
    // The sides are still far apart at the limit, so nobody has fallen and each force is worth what its groups cost,
    // the same on both sides. Of the kit battle's two locations, the minor one (value 2, 100 points) lies in side 0's
    // zone and is side 0's from the start; nobody holds the major one. So slot 0 scores 100 more than slot 1, and the
    // lower score over the higher gives the levels: below 0.5 a major result, below 0.9 a minor one, else a draw.
    const char* settlement;
};

class ComputerBattleTest : public testing::TestWithParam<ComputerBattle> {};

TEST_P(ComputerBattleTest, TheComputerPlaysBothSidesToTheEndAlikeTwice) {
    const ComputerBattle& battle = GetParam();
    const std::string command = ShellQuoted(TAVO_BATTLERUN) + " --computer-both --time-limit " + battle.timeLimitMs +
                                " " + ShellQuoted(testsupport::ProgramDataSet()) + " " + ShellQuoted(battle.name) +
                                " 5000 200 - 3";
    std::future<CommandOutput> second = std::async(std::launch::async, testsupport::RunCommand, command);
    const CommandOutput first = testsupport::RunCommand(command);
    ASSERT_EQ(first.status, 0) << first.text;
    EXPECT_EQ(first.text, second.get().text);
    const std::vector<std::string> seen = {"BattleRun: player 0 deploys",
                                           "BattleRun: player 1 deploys",
                                           "BattleRun: player 0 wakes its task forces after 30",
                                           "BattleRun: player 1 wakes its task forces after 30",
                                           "BattleRun: player 0 sends Order",
                                           "BattleRun: player 1 sends Order",
                                           "BattleRun: victory locations 2:0 4:2",
                                           std::string("ends the battle: the time limit of ") + battle.timeLimitMs +
                                               " ms"};
    for (const std::string& line : seen) {
        EXPECT_NE(first.text.find(line), std::string::npos) << line << "\n" << first.text;
    }
    // Deploy moves are refused once the battle has started: the start must follow both players' set-ups.
    const std::size_t start = first.text.find("starts the battle on the deployment");
    ASSERT_NE(start, std::string::npos) << first.text;
    EXPECT_LT(first.text.find("BattleRun: player 1 deploys"), start) << first.text;
    // Each side's fighting infantrymen are counted at the start and at the end.
    const std::size_t end = first.text.find("ends the battle");
    ASSERT_NE(end, std::string::npos) << first.text;
    for (const std::size_t from : {start, end}) {
        int fighting[2] = {-1, -1};
        const std::size_t count = first.text.find("BattleRun: fighting soldiers ", from);
        ASSERT_NE(count, std::string::npos) << first.text;
        ASSERT_EQ(
            std::sscanf(first.text.c_str() + count, "BattleRun: fighting soldiers %d %d", &fighting[0], &fighting[1]),
            2);
        EXPECT_GT(fighting[0] + fighting[1], 0) << first.text.substr(count);
    }
    const std::size_t results = first.text.find("BattleRun: results ");
    ASSERT_NE(results, std::string::npos) << first.text;
    EXPECT_EQ(first.text.substr(results, first.text.find('\n', results) - results),
              std::string("BattleRun: results ") + battle.settlement);
}

INSTANTIATE_TEST_SUITE_P(
    Hill108, ComputerBattleTest,
    testing::Values(
        // 105 / 205 = 0.51: a minor victory for slot 0 where nothing has happened, a hair short of a major one.
        ComputerBattle{"Hill 108 Small", "20000", "3 1 (scores 205 105: victory points 100 0, force values 105 105)"},
        // 455 / 555 = 0.82: a minor victory.
        ComputerBattle{"Hill 108 Medium", "17000", "3 1 (scores 555 455: victory points 100 0, force values 455 455)"},
        // 1050 / 1150 = 0.913: a draw.
        ComputerBattle{"Hill 108 Large", "16000",
                       "2 2 (scores 1150 1050: victory points 100 0, force values 1050 1050)"}),
    [](const testing::TestParamInfo<ComputerBattle>& info) {
        return std::string(info.param.name).substr(std::string("Hill 108 ").size());
    });

// A battle the computer fights on both sides to its end, every message of either side logged as it is posted: a man
// is told incapacitated once and dead once, never incapacitated after his death; a group is destroyed once, and so is
// a vehicle.
TEST(BattleRunTest, EachManDiesOnceAndEachGroupAndVehicleIsDestroyedOnce) {
    const CommandOutput run =
        RunOnDataSet("--messages --computer-both --time-limit 1200000 'Hill 108 Medium' 40000 40000 - 2");
    ASSERT_EQ(run.status, 0) << run.text;
    ASSERT_NE(run.text.find(" ends the battle: "), std::string::npos) << run.text;
    constexpr int kGroupDestroyed = 18;
    constexpr int kIncapacitated = 36;
    constexpr int kDead = 37;
    constexpr int kVehicleDestroyed = 42;
    const std::set<int> once = {kGroupDestroyed, kIncapacitated, kDead, kVehicleDestroyed};
    std::map<std::string, int> told;
    std::set<int> dead;
    int deaths = 0;
    for (const std::string& line : testsupport::LinesStartingWith(run.text, "BattleRun: step ")) {
        int step = 0;
        int type = 0;
        char kind[16] = {};
        int index = 0;
        if (std::sscanf(line.c_str(), "BattleRun: step %d message %d of %15s %d,", &step, &type, kind, &index) != 4 ||
            once.count(type) == 0) {
            continue;
        }
        ++told[std::to_string(type) + " of " + kind + " " + std::to_string(index)];
        EXPECT_FALSE(type == kIncapacitated && dead.count(index) != 0) << "incapacitated once dead: " << line;
        if (type == kDead) {
            dead.insert(index);
            ++deaths;
        }
    }
    EXPECT_GT(deaths, 10) << "a battle fought to its end";
    std::string again;
    for (const auto& [what, times] : told) {
        again += times > 1 ? " message " + what + " told " + std::to_string(times) + " times;" : "";
    }
    EXPECT_EQ(again, "");
}

// Both sides think, fight and call a barrage (step 120); a run whose machine also acknowledges every order to its
// player, in texts and voice cues of its own, plays the same battle.
TEST(BattleRunTest, AcknowledgingOrdersChangesNoDigestOfAThinkingFightingBattle) {
    const std::string arguments = "'Hill 108 Small' 150 10 " + kSmallOrders + " 7";
    const CommandOutput plain = RunOnDataSet(arguments);
    const CommandOutput acknowledged = RunOnDataSet(arguments + " acknowledge");
    ASSERT_EQ(plain.status, 0) << plain.text;
    ASSERT_EQ(acknowledged.status, 0) << acknowledged.text;
    EXPECT_NE(plain.text.find("BattleRun: step 150 hash "), std::string::npos) << plain.text;
    EXPECT_EQ(plain.text, acknowledged.text);
}

TEST(BattleRunTest, BadArgumentsAndFilesEndTheRunWithAReason) {
    testsupport::FixtureFolder folder;
    folder.WriteFile("bad.txt", "0 start\n5 0 fly march 1 2 3\n");
    // Hill 108 Small has groups 0-1 of player 0 and 2-3 of player 1.
    folder.WriteFile("no group.txt", "0 start\n5 0 move march 0 100 100\n5 0 move march 1,9 100 100\n");
    folder.WriteFile("their group.txt", "0 start\n\n5 1 defend hide 2 100 100\n5 0 move march 0,2 100 100\n");
    folder.WriteFile("no target.txt", "0 start\n5 0 attack fire 0 group 9\n");
    // A force line takes the place of the file's list: with nothing bought, group 0 is the computer's.
    folder.WriteFile("nothing bought.txt", "force 0\n0 start\n5 0 move march 0 100 100\n");
    folder.WriteFile("unknown type.txt", "force 0 99999x1\n0 start\n");
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"'Hill 108 Small' 10", 2, "wrong number of arguments"},
        {"'Hill 108 Small' 0 10", 2, "steps and every are whole numbers from 1"},
        {"'Hill 108 Small' 10 x", 2, "steps and every are whole numbers from 1"},
        {"'Hill 108 Small' 10 5 " + kSmallOrders + " -1", 2, "the seed is a whole number"},
        {"'Hill 108 Small' 10 5 " + kSmallOrders + " 7 loudly", 2, "may only be \"acknowledge\""},
        {"'Hill 108 Small' 10 5 " + ShellQuoted(folder.PathOf("bad.txt")), 2, "bad.txt: line 2: unknown order \"fly\""},
        {"'Hill 108 Small' 10 5 " + ShellQuoted(folder.PathOf("none.txt")), 2, "cannot read"},
        {"'No Such Hill' 10 5", 1, "no battle \"No Such Hill\""},
        {"'Hill 108 Small' 10 5 " + ShellQuoted(folder.Path()), 2, "is a folder, not an order file"},
        {"'Hill 108 Small' 10 5 client", 2, "client needs the host's address: client -<address>[:port]"},
        {"'Hill 108 Small' 10 5 - 7 client", 2, "client needs the host's address"},
        {"'Hill 108 Small' 10 5 - client 127.0.0.1", 2, "client needs the host's address"},
        {"'Hill 108 Small' 10 5 " + ShellQuoted(folder.PathOf("no group.txt")), 2,
         "no group.txt: line 3: group 9 is not in this battle"},
        {"'Hill 108 Small' 10 5 " + ShellQuoted(folder.PathOf("their group.txt")), 2,
         "their group.txt: line 4: group 2 is player 1's, not player 0's"},
        {"'Hill 108 Small' 10 5 " + ShellQuoted(folder.PathOf("no target.txt")), 2,
         "no target.txt: line 2: the target group 9 is not in this battle"},
        {"'Hill 108 Small' 10 5 " + ShellQuoted(folder.PathOf("nothing bought.txt")), 2,
         "nothing bought.txt: line 3: group 0 is player 1's, not player 0's"},
        {"'Hill 108 Small' 10 5 " + ShellQuoted(folder.PathOf("unknown type.txt")), 1,
         "player 0's force names group type 99999, which the group database lacks"},
    };
    for (const Case& c : cases) {
        const CommandOutput result = RunOnDataSet(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments << ": " << result.text;
        EXPECT_NE(result.text.find(c.message), std::string::npos) << c.arguments << ": " << result.text;
        EXPECT_EQ(result.text.find("BattleRun: step"), std::string::npos) << c.arguments;
    }
}

// The switches may stand before, between or after the other arguments: each of these goes past them all to the
// battle it names, which is not there; a switch unknown, without its value or clashing with another is refused. Put
// after the others, the switches play the same battle as put before them.
TEST(BattleRunTest, SwitchesMayStandAnywhereAmongTheArguments) {
    testsupport::FixtureFolder folder;
    const std::string replay = ShellQuoted(folder.PathOf("never.rpl"));
    const std::string goesPast[] = {
        "'No Such Hill' 10 5 --computer-both",
        "'No Such Hill' 10 5 --time-limit 1000 --computer-both",
        "--time-limit 1000 'No Such Hill' --computer-both 10 5",
        "'No Such Hill' 10 5 - 7 --hold-to-win acknowledge",
        "'No Such Hill' 10 5 host:1944 --stop-at 3 --link-timeout 1000 --computer-local",
        "'No Such Hill' 10 5 client -127.0.0.1:1944 --forces after --hostile order --mission 'game\\battles\\x.btl'",
        "'No Such Hill' 10 --record-replay " + replay + " 5",
    };
    for (const std::string& arguments : goesPast) {
        const CommandOutput result = RunOnDataSet(arguments);
        EXPECT_EQ(result.status, 1) << arguments << ": " << result.text;
        EXPECT_NE(result.text.find("no battle \"No Such Hill\""), std::string::npos)
            << arguments << ": " << result.text;
    }
    const std::pair<std::string, const char*> refused[] = {
        {"'Hill 108 Small' 10 5 --quickly", "unknown switch --quickly"},
        {"'Hill 108 Small' 10 5 --time-limit", "the time limit is a whole number of milliseconds from 1"},
        {"--computer-local 'Hill 108 Small' 10 5 host --computer-both",
         "--computer-both and --computer-local exclude each other"},
        {"'Hill 108 Small' 10 5 --time-limit 1000", "--time-limit needs --computer-both, host or client"},
    };
    for (const auto& [arguments, message] : refused) {
        const CommandOutput result = RunOnDataSet(arguments);
        EXPECT_EQ(result.status, 2) << arguments << ": " << result.text;
        EXPECT_NE(result.text.find(message), std::string::npos) << arguments << ": " << result.text;
    }
    const CommandOutput before = RunOnDataSet("--computer-both --time-limit 1000 'Hill 108 Small' 200 50 - 5");
    const CommandOutput after = RunOnDataSet("'Hill 108 Small' 200 50 - 5 --time-limit 1000 --computer-both");
    ASSERT_EQ(before.status, 0) << before.text;
    EXPECT_NE(before.text.find("ends the battle: the time limit of 1000 ms"), std::string::npos) << before.text;
    EXPECT_EQ(before.text, after.text);
}

// The data set's battle file of Hill 108 Small.
std::string SmallBattleFile() {
    std::ifstream file(std::filesystem::path(TAVO_DATA_DIR) / "game/battles/hill 108 small.btl", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A data set the runner cannot play a battle of is refused with what is wrong with it, in one line, and the run ends
// without fault whatever it had built: battle files that are there but damaged (not reported missing), among them one
// cut short before a side's control zone and one without side 1's groups, a battle whose
// world is missing, a data set whose unit models were never written (its vehicles and guns would never move) and a
// folder holding no data set at all.
TEST(BattleRunTest, ADataSetThatCannotPlayTheBattleIsRefusedWithWhatIsWrong) {
    testsupport::FixtureFolder folder;
    const std::filesystem::path data = folder.PathOf("data");
    std::filesystem::copy(TAVO_DATA_DIR, data, std::filesystem::copy_options::recursive);
    const std::filesystem::path battles = data / "game/battles";
    const std::string small = SmallBattleFile();
    std::string binary;
    for (int byte = 0; byte < 256; ++byte) {
        binary += static_cast<char>(byte);
    }
    std::string nowhere = small;
    nowhere.replace(nowhere.find("Hill 108.wld"), std::string("Hill 108.wld").size(), "nowhere.wld");
    std::string germanless = small;
    germanless.erase(germanless.find("[GROUPS_1]"), germanless.find("[CONTROL_0]") - germanless.find("[GROUPS_1]"));
    const std::pair<const char*, std::string> files[] = {
        {"empty.btl", ""},
        {"binary.btl", binary},
        {"cut.btl", small.substr(0, small.find("[CONTROL_1]"))},
        {"germanless.btl", germanless},
        {"nowhere.btl", nowhere},
    };
    for (const auto& [name, bytes] : files) {
        std::ofstream(battles / name, std::ios::binary) << bytes;
    }
    struct Case {
        const char* battle;
        std::string message;
    };
    const Case damaged[] = {
        {"empty", "the battle file game\\battles\\empty.btl cannot be played: it holds no section: it is empty"},
        {"binary", "the battle file game\\battles\\binary.btl cannot be played: it holds no section"},
        {"cut", "the battle file game\\battles\\cut.btl cannot be played: it has no [CONTROL_1] section"},
        {"germanless", "the battle file game\\battles\\germanless.btl cannot be played: it has no [GROUPS_1] section"},
        {"nowhere", "the battle \"nowhere\" cannot be played: its world models\\world\\nowhere.wld is missing"},
    };
    const auto expectRefused = [](const std::filesystem::path& folder, const Case& c) {
        const CommandOutput result = testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " +
                                                             ShellQuoted(folder.string()) + " '" + c.battle + "' 10 5");
        EXPECT_EQ(result.status, 1) << c.battle << ": " << result.text;
        EXPECT_TRUE(result.text.starts_with("tavo-battlerun: " + c.message)) << c.battle << ": " << result.text;
        EXPECT_EQ(std::count(result.text.begin(), result.text.end(), '\n'), 1) << "one line: " << result.text;
        EXPECT_EQ(result.text.find("Sanitizer"), std::string::npos) << c.battle << ": " << result.text;
        EXPECT_EQ(result.text.find("BattleRun: step"), std::string::npos) << c.battle;
    };
    for (const Case& c : damaged) {
        expectRefused(data, c);
    }
    const std::filesystem::path empty = folder.PathOf("empty");
    std::filesystem::create_directory(empty);
    expectRefused(empty,
                  {"Hill 108 Small", "no data set in " + empty.string() + ": data\\base\\3d_elements.txt is missing"});
    // The model kit writes every model of the data set: a data set built without it has none.
    std::vector<std::filesystem::path> models;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() == ".dff") {
            models.push_back(entry.path());
        }
    }
    ASSERT_FALSE(models.empty());
    for (const std::filesystem::path& model : models) {
        std::filesystem::remove(model);
    }
    expectRefused(data, {"Hill 108 Small", "the battle \"Hill 108 Small\" cannot be played: 30 of the battle's 30 "
                                           "soldiers, vehicles and guns have no model: the data set lacks its unit "
                                           "models"});
}

// A battle file the runner plays though it reads it otherwise than written says so, a warning line a thing, in the
// game's words, and plays on: a group type no record has (skipped), a point value beyond 32 bits (the nearest 32-bit
// value), a side whose purchase points buy none of its groups, which plays with no group and is broken at once, and
// section readers that fail (a victory location counted but missing, no briefings, no victory texts for side 1).
TEST(BattleRunTest, ABattleReadOtherwiseThanWrittenIsWarnedOfAndPlayed) {
    testsupport::FixtureFolder folder;
    const std::filesystem::path data = folder.PathOf("data");
    std::filesystem::copy(TAVO_DATA_DIR, data, std::filesystem::copy_options::recursive);
    const std::filesystem::path battles = data / "game/battles";
    std::string odd = SmallBattleFile();
    const auto replace = [&odd](const std::string& from, const std::string& to) {
        ASSERT_NE(odd.find(from), std::string::npos) << from;
        odd.replace(odd.find(from), from.size(), to);
    };
    replace("NUM_RESERVE = 0", "NUM_RESERVE = 1\nRESERVE_ID_0 = 999");
    replace("POINT_VALUE = ", "POINT_VALUE = 99999999999\nPOINT_WAS = ");
    replace("PURCHASE_POINTS_1 = 200", "PURCHASE_POINTS_1 = 0");
    replace("NUM_VLOCS = 2", "NUM_VLOCS = 3");
    replace("[BRIEFING_TEXT]", "[BRIEFINGS]");
    replace("[VICTORY_1]", "[VICTORIES_1]");
    std::ofstream(battles / "odd.btl", std::ios::binary) << odd;
    const CommandOutput run = testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " --computer-both " +
                                                      ShellQuoted(data.string()) + " odd 400 100");
    EXPECT_EQ(run.status, 0) << run.text;
    const std::string prefix = "tavo-battlerun: warning: the battle file game\\battles\\odd.btl: ";
    for (const std::string& warning :
         {std::string("[GROUPS_0] RESERVE_ID_0 names group type 999, which no group record has: it is skipped"),
          std::string("[VLOC_0] POINT_VALUE lies beyond 32 bits: it counts as 2147483647"),
          std::string("side 1 can field no group: it has no reserve, and its 0 purchase points buy none of its groups"),
          std::string(
              "failed to load victory locations: it has no [VLOC_2] section of the 3 locations NUM_VLOCS gives"),
          std::string("failed to load briefing text: it has no [BRIEFING_TEXT] section"),
          std::string("failed to load victory text: it has no [VICTORY_1] section")}) {
        const std::string line = prefix + warning + "\n";
        EXPECT_NE(run.text.find(line), std::string::npos) << warning << "\n" << run.text;
        EXPECT_EQ(run.text.find(line), run.text.rfind(line)) << "once: " << warning;
    }
    EXPECT_NE(run.text.find("ends the battle"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("Sanitizer"), std::string::npos) << run.text;
}

} // namespace
