#include "ai/PlayerManager.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/ThinkClock.h"
#include "battle/records/WeaponInstance.h"
#include "net/NetManager.h"
#include "shell/base/Neighbours.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/OrderScript.h"
#include "tools/battlerun/ScriptedBattle.h"
#include "util/VectorAngles.h"
#include "world/models/ClumpWrapper.h"

#include "tests/support/CommandOutput.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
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

    // Plays the battle with the orders (and the forces they buy) for that many steps from the seed, as the runner
    // does, calling `eachStep` with the step's number after every step; answers the digest lines of every step.
    std::vector<std::string> Play(
        const std::string& battle, const OrderScript& script, RunPlan plan,
        const std::function<void(std::int32_t step)>& eachStep = [](std::int32_t) {}) {
        plan.every = 1;
        std::vector<std::string> lines;
        ScriptedBattle run(script, plan, [&](const std::string& line) {
            lines.push_back(line);
            std::int32_t step = 0;
            if (std::sscanf(line.c_str(), "BattleRun: step %" SCNd32 " hash", &step) == 1 &&
                line.find(" hash ") != std::string::npos) {
                eachStep(step);
            }
        });
        run.SeedGenerators();
        std::string message;
        EXPECT_TRUE(game_.CreateBattle(battle, message, script.forces)) << message;
        run.Begin(*QN_Net::TheNetManager);
        game_.FinishStep();
        for (std::int32_t pass = 0; pass < 2 * plan.steps && !run.Done(); ++pass) {
            game_.Step();
        }
        EXPECT_TRUE(run.Done()) << battle;
        return lines;
    }
    std::vector<std::string> PlayWithItsOrders(const std::string& battle, std::int32_t steps, std::uint32_t seed) {
        OrderScript script;
        std::string message;
        EXPECT_TRUE(ReadOrderScript(OrdersOf(battle), script, message)) << message;
        return Play(battle, script, {steps, 1, seed});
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
    Play("Hill 108 Small", script, {25, 1, 1});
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

// The first vehicle of the side on the battlefield, none when it has none.
const battle::soldier* VehicleOfSide(battle::Side side) {
    for (const battle::soldier* member = battle::scenario_instance->soldier_list; member != nullptr;
         member = member->next_in_battle) {
        if (member->is_vehicle() && member->identity.side == side) {
            return member;
        }
    }
    return nullptr;
}

// The rounds of a vehicle's main gun (mount 0 of the set that holds it): those loaded and those stowed.
std::int32_t MainGunRounds(const battle::team_record& record) {
    const std::int32_t set = record.vehicle[battle::team_record::kMainSetColumn];
    const battle::weapon_instance* gun = battle::weapon_instance_at(record.slot_weapon(set, 0));
    std::int32_t rounds = gun != nullptr ? gun->loaded_rounds : 0;
    for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
        rounds += record.vehicle[static_cast<std::size_t>(battle::team_record::mount_stock_column(set, 0, kind))];
    }
    return rounds;
}

// Player 0 buys a tank and a rifle squad (groups 0 and 1); player 1's first group (group 2) stands within reach of
// the tank, which is told to fire on it.
constexpr const char* kTankScript = "force 0 4x1 0x1\n"
                                    "5 start\n"
                                    "150 0 attack fire 0 group 2\n";
constexpr std::int32_t kTankSteps = 300;

// A tank bought for the battle shows its own model, whose turret and main-gun mount are frames of it, and given a
// fire order on enemy infantry within reach fires its main gun, not only its machine guns: its rounds go down.
TEST_F(KitBattleTest, ABoughtTankShowsItsOwnModelAndFiresItsMainGunAtInfantry) {
    OrderScript script;
    std::string message;
    ASSERT_TRUE(ParseOrderScript(kTankScript, script, message)) << message;
    std::int32_t firstRounds = -1;
    std::int32_t lastRounds = -1;
    Play("Hill 108 Large", script, {kTankSteps, 1, 1}, [&](std::int32_t) {
        const battle::soldier* tank = VehicleOfSide(0);
        if (const battle::team_record* record = tank != nullptr ? battle::team_record_at(tank->own_record) : nullptr) {
            lastRounds = MainGunRounds(*record);
            firstRounds = firstRounds < 0 ? lastRounds : firstRounds;
        }
    });
    const battle::soldier* tank = VehicleOfSide(0);
    ASSERT_NE(tank, nullptr) << "no tank on the battlefield";
    const battle::team_record& record = *battle::team_record_at(tank->own_record);
    const ClumpWrapperClass* shown = tank->shown_model();
    ASSERT_TRUE(shown != nullptr && shown->GetClump() != nullptr);
    EXPECT_EQ(tank->animation.model, record.model_base);
    EXPECT_NE(record.turret_frame, nullptr);
    const std::int32_t set = record.vehicle[battle::team_record::kMainSetColumn];
    EXPECT_NE(record.mounts[static_cast<std::size_t>(battle::team_record::kMounts * set)].frame, nullptr);
    EXPECT_GT(firstRounds, 0);
    EXPECT_LT(lastRounds, firstRounds);
}

// The texts the battle posted since the last call, each after its group's index.
std::vector<std::pair<battle::GroupIndex, std::string>> TakeTexts() {
    std::vector<std::pair<battle::GroupIndex, std::string>> texts;
    QN_Util::String text;
    battle::GroupIndex group = battle::kNone;
    std::int32_t importance = 0;
    while (battle::scenario_instance->messages.PopMessage(text, group, importance)) {
        texts.emplace_back(group, text.ToChars());
    }
    return texts;
}

// Player 0's tank (group 0) and rifle squad (group 1) stand in their zone, far from the enemy, and break once the
// battle runs, with the contact a fight would leave; they are then told to move, and rally a minute later.
constexpr const char* kBrokenScript = "force 0 4x1 0x1\n"
                                      "0 0 move deploy 0 100 20\n"
                                      "0 0 move deploy 1 130 20\n"
                                      "15 start\n"
                                      "70 0 move march 0,1 80 40\n";
constexpr std::int32_t kBreakStep = 60;
constexpr std::int32_t kBrokenSteps = 2600;

void Break(battle::full_group& group) {
    group.orders.morale.state = battle::Broken;
    group.orders.replan = 1;
    group.in_contact = 1;
    group.last_contact_time = battle::game_clock_now();
}

// A broken group keeps the move it refused in its list and its men's, and acts on its own orders: its men stand on
// their ground, and the move they ignore must not set them walking on to where they stand over and over, each time
// saying they are at the objective; neither while broken nor once rallied.
TEST_F(KitBattleTest, ABrokenGroupGivenAMoveNeverSaysItIsAtTheObjective) {
    OrderScript script;
    std::string message;
    ASSERT_TRUE(ParseOrderScript(kBrokenScript, script, message)) << message;
    std::vector<std::string> said;
    std::int32_t rallyStep = -1;
    Play("Hill 108 Large", script, {kBrokenSteps, 1, 1, true}, [&](std::int32_t step) {
        if (step == kBreakStep) {
            Break(*battle::group_at(0));
            Break(*battle::group_at(1));
        }
        for (const auto& [group, text] : TakeTexts()) {
            if (group == 0 || group == 1) {
                said.push_back("step " + std::to_string(step) + ": " + text);
                rallyStep = rallyStep < 0 && text == "Tank is rallied." ? step : rallyStep;
            }
        }
    });
    const auto saidAfter = [&](const std::string& text) {
        return std::ranges::count_if(said, [&](const std::string& line) { return line.ends_with(text); });
    };
    EXPECT_EQ(saidAfter("Tank is broken.  ignoring order."), 1);
    EXPECT_EQ(saidAfter("Rifle Squad is broken.  ignoring order."), 1);
    EXPECT_GT(rallyStep, kBreakStep);
    EXPECT_LT(rallyStep, kBrokenSteps - 600) << "a while to watch the rallied group";
    EXPECT_EQ(saidAfter(" at objective."), 0) << testing::PrintToString(said);
}

} // namespace
} // namespace battlerun
