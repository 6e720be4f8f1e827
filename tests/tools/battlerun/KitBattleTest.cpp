#include "net/NetManager.h"
#include "shell/base/Neighbours.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/OrderScript.h"
#include "tools/battlerun/ScriptedBattle.h"

#include "tests/support/CommandOutput.h"
#include "tests/tools/battlerun/RunnerOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace battlerun {
namespace {

using testsupport::ShellQuoted;

// The data set's order file of a battle.
std::string OrdersOf(std::string battle) {
    std::ranges::transform(battle, battle.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::string(TAVO_DATA_DIR) + "/orders/" + battle + ".txt";
}

// The game without a window in the test's own process, which plays battles of the data set one after another as one
// machine does.
class KitBattleTest : public testing::Test {
protected:
    void SetUp() override {
        std::string message;
        ASSERT_TRUE(game_.Start(TAVO_DATA_DIR, message)) << message;
    }

    // Plays the battle with the orders for that many steps from the seed, as the runner does; answers the digest
    // lines of every step.
    std::vector<std::string> Play(const std::string& battle, const OrderScript& script, std::int32_t steps,
                                  std::uint32_t seed) {
        std::vector<std::string> lines;
        ScriptedBattle run(script, {steps, 1, seed}, [&](const std::string& line) { lines.push_back(line); });
        run.SeedGenerators();
        std::string message;
        EXPECT_TRUE(game_.CreateBattle(battle, message)) << message;
        run.Begin(*QN_Net::TheNetManager);
        game_.FinishStep();
        for (std::int32_t pass = 0; pass < 2 * steps && !run.Done(); ++pass) {
            game_.Step();
        }
        EXPECT_TRUE(run.Done()) << battle;
        return lines;
    }
    std::vector<std::string> PlayWithItsOrders(const std::string& battle, std::int32_t steps, std::uint32_t seed) {
        OrderScript script;
        std::string message;
        EXPECT_TRUE(ReadOrderScript(OrdersOf(battle), script, message)) << message;
        return Play(battle, script, steps, seed);
    }

    HeadlessGame game_;
};

// Two machines that played different battles before play the next one alike: nothing of a battle that went, its
// passes' timers, effect pools or soldiers' names among it, reaches the next. The lock-step manager starts the next
// battle afresh, as a new session's does.
TEST_F(KitBattleTest, ABattlePlayedAfterAnotherGivesTheDigestsOfOnePlayedFresh) {
    const testsupport::CommandOutput fresh =
        testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " + ShellQuoted(TAVO_DATA_DIR) +
                                " 'Hill 108 Small' 150 1 " + ShellQuoted(OrdersOf("Hill 108 Small")) + " 7");
    ASSERT_EQ(fresh.status, 0) << fresh.text;
    // Shots, smoke and dust, but no second region pass: its timer, were it left, would hold the next battle's first.
    PlayWithItsOrders("Hill 108 Medium", 200, 3);
    shell::Battle().FreeBattle();
    shell::Net().ShutdownNet();
    shell::Net().InitNet();
    EXPECT_EQ(PlayWithItsOrders("Hill 108 Small", 150, 7), testsupport::DigestLines(fresh.text));
}

} // namespace
} // namespace battlerun
