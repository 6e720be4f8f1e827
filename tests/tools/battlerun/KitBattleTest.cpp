#include "ai/PlayerManager.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Team.h"
#include "net/NetManager.h"
#include "shell/base/Neighbours.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/OrderScript.h"
#include "tools/battlerun/ScriptedBattle.h"
#include "util/VectorAngles.h"

#include "tests/support/CommandOutput.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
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
        ASSERT_TRUE(game_.Start(testsupport::ProgramDataSet(), message)) << message;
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
        testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " " + ShellQuoted(testsupport::ProgramDataSet()) +
                                " 'Hill 108 Small' 150 1 " + ShellQuoted(OrdersOf("Hill 108 Small")) + " 7");
    ASSERT_EQ(fresh.status, 0) << fresh.text;
    // Shots, smoke and dust, but no second region pass: its timer, were it left, would hold the next battle's first.
    PlayWithItsOrders("Hill 108 Medium", 200, 3);
    shell::Battle().FreeBattle();
    shell::Net().ShutdownNet();
    shell::Net().InitNet();
    EXPECT_EQ(PlayWithItsOrders("Hill 108 Small", 150, 7), testsupport::DigestLines(fresh.text));
}

// Each side's way toward the enemy is its player's on the strategic map once the players have set up: teams deployed
// before the battle runs face it, and a routed group runs along the other side's.
TEST_F(KitBattleTest, TeamsFaceAndRoutedGroupsRunAlongTheirSidesWayTowardTheEnemy) {
    OrderScript script;
    std::string message;
    ASSERT_TRUE(ParseOrderScript("10 0 move deploy 0 150 40\n10 1 move deploy 2 190 300\n12 start\n", script, message))
        << message;
    Play("Hill 108 Small", script, 25, 1);
    const RVI::CPlayerManager& players = *RVI::thePlayerManager;
    const auto way = [&](battle::Side side) {
        float direction[2] = {0.0f, 0.0f};
        players.GetPlayerEnemyDirection(players.FindPlayerBySide(side), direction);
        return engine::Vector3{direction[0], 0.0f, direction[1]};
    };
    for (const battle::Side side : {0, 1}) {
        const engine::Vector3 direction = way(side);
        ASSERT_GT(std::abs(direction.x) + std::abs(direction.z), 0.0f) << "side " << side;
    }
    for (const battle::GroupIndex index : {0, 2}) {
        const battle::full_group& group = *battle::group_at(index);
        const float heading = QN_Util::VectorYaw(way(group.side));
        for (const battle::team* member = group.first_team; member != nullptr; member = member->next_in_group) {
            EXPECT_FLOAT_EQ(member->facing, heading) << "group " << index << " team " << member->team_index;
        }
    }

    battle::full_group& routed = *battle::group_at(2);
    routed.orders.morale.state = battle::Routed;
    ASSERT_TRUE(routed.plan_morale_order());
    const battle::AIGroupOrder& order = routed.orders.current_order;
    EXPECT_EQ(order.kind, battle::Assault);
    const engine::Vector3 away = way(0);
    const float reach = 20.0f / std::hypot(away.x, away.z);
    EXPECT_NEAR(order.point.x, routed.centre.x + away.x * reach, 0.01f);
    EXPECT_NEAR(order.point.z, routed.centre.z + away.z * reach, 0.01f);
}

} // namespace
} // namespace battlerun
