#include "ai/MapManager.h"
#include "combat/CombatGrids.h"
#include "gamedata/Campaign.h"
#include "tools/battlerun/HeadlessGame.h"
#include "world/effects/VictoryFlagPool.h"

#include "tests/support/CommandOutput.h"
#include "tests/support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace battlerun {
namespace {

using testsupport::ShellQuoted;

// Hill 108's map: 36 x 36 cells of 10 world units.
constexpr std::int32_t kMapCells = 36;
constexpr float kMapSide = 360.0f;

// A copy of the data set with the battle "off map": Hill 108 Small with a third victory location, listed between its
// two, at map cell (40, 12), beyond the map's last column.
class OffMapLocationTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(TAVO_DATA_DIR, data_, std::filesystem::copy_options::recursive);
        const std::filesystem::path battles = data_ / "game/battles";
        std::ifstream small(battles / "hill 108 small.btl", std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(small), std::istreambuf_iterator<char>()};
        const auto replace = [&bytes](const std::string& from, const std::string& to) {
            ASSERT_NE(bytes.find(from), std::string::npos) << from;
            bytes.replace(bytes.find(from), from.size(), to);
        };
        replace("NUM_VLOCS = 2", "NUM_VLOCS = 3");
        replace("[VLOC_1]", "[VLOC_1]\nCONTROL = 2\nLOCATION = <40 0 12>\nPOINT_VALUE = 4\n[VLOC_2]");
        std::ofstream(battles / "off map.btl", std::ios::binary) << bytes;
    }

    testsupport::FixtureFolder folder_;
    const std::filesystem::path data_ = folder_.PathOf("data");
};

// The battle set-up drops the location off the map for every reader alike: the battle keeps two, a flag stands on
// each of them inside the map, and the strategic map lists those two only, so a side holding both holds every one.
TEST_F(OffMapLocationTest, EveryReaderPlaysTheLocationsOnTheMapOnly) {
    HeadlessGame game;
    std::string message;
    ASSERT_TRUE(game.Start(data_.string(), message)) << message;
    ASSERT_TRUE(game.CreateBattle("off map", message)) << message;

    const RV_GameSystem::Battle* battle = RV_GameSystem::CurrentCampaign->GetCurrentBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(
        battle->GetSetUpWarnings(),
        std::vector<std::string>{"victory location 1 at (40, 12) lies off the map of 36 x 36 cells: it is dropped"});
    EXPECT_EQ(RV_GameSystem::CurrentCampaign->GetVictoryLocationCount(), 2);

    ASSERT_NE(TheVictoryFlags, nullptr);
    ASSERT_EQ(TheVictoryFlags->Count(), 2);
    for (std::int32_t slot = 0; slot < TheVictoryFlags->Count(); ++slot) {
        const VictoryFlag& flag = TheVictoryFlags->Flag(slot);
        EXPECT_TRUE(flag.position.x > 0.0f && flag.position.x < kMapSide && flag.position.z > 0.0f &&
                    flag.position.z < kMapSide)
            << "flag " << slot << " at (" << flag.position.x << ", " << flag.position.z << ")";
        EXPECT_NE(flag.square, VictoryFlagPool::kNoSquare) << slot;
    }

    const RVI::COwnershipMap& map = *RVI::theMapManager->GetMap();
    ASSERT_EQ(map.locationCells.size(), 2u);
    combat::square_grid& squares = combat::battleGrids.Get()->squares;
    for (const std::int32_t index : map.locationCells) {
        const RVI::CMapCell& cell = map.cells[static_cast<std::size_t>(index)];
        ASSERT_LT(cell.GetColumn(), kMapCells);
        squares
            .squares[static_cast<std::size_t>(squares.row_table[static_cast<std::size_t>(cell.GetColumn())] +
                                              cell.GetRow())]
            .owner = 0;
    }
    EXPECT_TRUE(RVI::theMapManager->OwnsAllListedCells(0)) << "side 0 holds both locations on the map";
}

// The runner says what the set-up dropped on a warning line of the battle file, and plays the battle with the two
// locations on the map to its end.
TEST_F(OffMapLocationTest, TheRunnerWarnsOfTheLocationOffTheMapAndPlaysTheOthers) {
    const testsupport::CommandOutput run =
        testsupport::RunCommand(ShellQuoted(TAVO_BATTLERUN) + " --computer-both --time-limit 3000 " +
                                ShellQuoted(data_.string()) + " 'off map' 1000 500");
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.text.find("tavo-battlerun: warning: the battle file game\\battles\\off map.btl: victory location 1 "
                            "at (40, 12) lies off the map of 36 x 36 cells: it is dropped\n"),
              std::string::npos)
        << run.text;
    EXPECT_NE(run.text.find("ends the battle: the time limit of 3000 ms"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("BattleRun: victory locations 2:0 4:2\n"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("Sanitizer"), std::string::npos) << run.text;
}

} // namespace
} // namespace battlerun
