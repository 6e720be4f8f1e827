#include "tools/battlerun/BattleEnd.h"
#include "ai/MapManager.h"
#include "ai/OwnershipMap.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "tools/battlerun/HeadlessGame.h"

#include "tests/support/CommandOutput.h"
#include "tests/support/FixtureFolder.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace battlerun {
namespace {

// A kit battle created in the test's own process, in its battle phase with no time limit, and a watch over it.
class BattleEndTest : public testing::Test {
protected:
    void SetUp() override {
        std::string message;
        ASSERT_TRUE(game_.Start(testsupport::ProgramDataSet(), message)) << message;
        ASSERT_NE(QN_AI::TheOptions.Get(), nullptr);
        FreshBattle();
    }

    void FreshBattle() {
        std::string message;
        ASSERT_TRUE(game_.CreateBattle("Hill 108 Small", message)) << message;
        Manager().phase = QN_Net::Event::kBattlePhase;
        Manager().timeLimit = -1;
        Manager().gameClock = 1000;
    }
    static QN_Net::NetManager& Manager() { return *QN_Net::TheNetManager; }
    static battle::scenario& Battle() { return *battle::scenario_instance; }
    static bool HoldingAllEnds() { return QN_AI::TheOptions.Get()->announceEndCountdown; }
    // With no victory location left to hold, side 0 holds them all; with the battle's own, nobody does yet.
    static void HoldAll(bool held, const std::vector<std::int32_t>& locations) {
        RVI::theMapManager->GetMap()->locationCells = held ? std::vector<std::int32_t>() : locations;
    }
    // What the watch says once the game clock reads `ms`.
    std::string At(std::int32_t ms) {
        Manager().gameClock = ms;
        return watch_.Check(Manager());
    }

    HeadlessGame game_;
    BattleEndWatch watch_;
};

// Each way a battle ends, read from the battle's own state as the events and the side test leave it.
TEST_F(BattleEndTest, SaysHowTheBattleEnded) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"going on", [] {}, ""},
        {"time limit not reached", [] { Manager().timeLimit = 1001; }, ""},
        {"time limit", [] { Manager().timeLimit = 1000; }, "the time limit of 1000 ms"},
        {"surrender",
         [] {
             QN_Net::EventSurrender surrender(QN_Net::Event::kBattlePhase, Manager().nextFrameTurn, 1);
             QN_Net::OnEventSurrender(&surrender);
         },
         "side 1 surrendered"},
        {"broken side",
         [] {
             for (int index = 0; index < battle::table_marks.groups; ++index) {
                 battle::full_group* group = battle::group_at(index);
                 if (group != nullptr && group->side == 0) {
                     group->disband();
                 }
             }
             Battle().check_sides();
         },
         "side 0 is broken: no fighting soldier left"},
        // A surrender before the time limit falls due is what ended the battle.
        {"surrender at the time limit",
         [] {
             Manager().timeLimit = 1000;
             QN_Net::EventSurrender surrender(QN_Net::Event::kBattlePhase, Manager().nextFrameTurn, 0);
             QN_Net::OnEventSurrender(&surrender);
         },
         "side 0 surrendered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshBattle();
        EXPECT_EQ(BattleEndWatch().Check(Manager()), "") << "a fresh battle goes on";
        c.act();
        EXPECT_EQ(BattleEndWatch().Check(Manager()), c.said);
    }
}

// Holding every victory location ends the battle after two minutes of game clock with the option on; losing one
// starts the count again; neither in deployment nor without the option does it end the battle.
TEST_F(BattleEndTest, HoldingEveryLocationForTwoMinutesEndsTheBattle) {
    const std::vector<std::int32_t> locations = RVI::theMapManager->GetMap()->locationCells;
    ASSERT_FALSE(locations.empty());
    ASSERT_FALSE(HoldingAllEnds());
    {
        const HoldingAllWins holding(true);
        EXPECT_EQ(At(2000), "") << "nobody holds every location";
        HoldAll(true, locations);
        EXPECT_EQ(At(10000), "");
        HoldAll(false, locations);
        EXPECT_EQ(At(20000), "") << "a location lost";
        HoldAll(true, locations);
        EXPECT_EQ(At(30000), "");
        EXPECT_EQ(At(149999), "") << "counted from the holding's return";
        EXPECT_EQ(At(150000), "side 0 held every victory location for 120000 ms");
    }
    EXPECT_FALSE(HoldingAllEnds()) << "the option as it was";

    for (const bool deployment : {true, false}) {
        SCOPED_TRACE(deployment);
        BattleEndWatch watch;
        // In deployment with the option on, in battle with it off.
        const HoldingAllWins holding(deployment);
        Manager().phase = deployment ? QN_Net::Event::kDeploymentPhase : QN_Net::Event::kBattlePhase;
        for (std::int32_t clock = 10000; clock <= 400000; clock += 130000) {
            Manager().gameClock = clock;
            EXPECT_EQ(watch.Check(Manager()), "") << clock;
        }
    }
    HoldAll(false, locations);
}

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The runner's --hold-to-win holds for its own run only, in a battle of the computer's and in single play alike: the
// options the game writes as it stops are those a run without it writes.
TEST(HoldToWinTest, LeavesThePlayersOptionsAsTheyWere) {
    const testsupport::FixtureFolder folder;
    const std::string data = testsupport::OwnDataSet(folder.PathOf("data"));
    const std::string options = data + "/options.sav";
    const std::string battle = testsupport::ShellQuoted(data) + " 'Hill 108 Small' 200 100 - 1";
    const std::string runner = testsupport::ShellQuoted(TAVO_BATTLERUN);
    std::string written[2];
    for (const bool hold : {false, true}) {
        const testsupport::CommandOutput run = testsupport::RunCommand(runner + (hold ? " --hold-to-win" : "") +
                                                                       " --computer-both --time-limit 1000 " + battle);
        ASSERT_EQ(run.status, 0) << run.text;
        EXPECT_NE(run.text.find("ends the battle: the time limit of 1000 ms"), std::string::npos) << run.text;
        written[hold ? 1 : 0] = FileText(options);
    }
    EXPECT_FALSE(written[0].empty());
    EXPECT_EQ(written[0], written[1]);
    const testsupport::CommandOutput single = testsupport::RunCommand(runner + " --hold-to-win " + battle);
    ASSERT_EQ(single.status, 0) << single.text;
    EXPECT_EQ(FileText(options), written[0]);
}

} // namespace
} // namespace battlerun
