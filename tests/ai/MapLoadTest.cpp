#include "ai/MapManager.h"
#include "gamedata/Campaign.h"

#include "tests/gamedata/support/ScenarioFolder.h"

#include <gtest/gtest.h>

namespace aitest {
namespace {

using RV_GameSystem::CurrentCampaign;
using RVI::CMapManager;

// A battle of the data set's world whose side 0 holds map row 2 and side 1 row 30, with a last side-1 control point
// just below side 0's row and two victory locations: one in side 0's zone, one in nobody's.
class MapLoadTest : public gamedatatest::ScenarioFolderTest {
protected:
    MapLoadTest() {
        datakit::BattleSample battle = datakit::SampleBattle("Map Load", 2, 0);
        for (int column = 0; column < 20; ++column) {
            battle.controlZones[0].push_back({static_cast<double>(column), 2});
            battle.controlZones[1].push_back({static_cast<double>(column), 30});
        }
        battle.controlZones[1].push_back({5, 3});
        battle.victoryLocations = {{{5, 2}, 0, 1}, {{10, 15}, 2, 3}};
        WriteBattle("Map Load", battle);
        CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Map Load");
    }
    ~MapLoadTest() override { CurrentCampaign.Reset(); }
};

TEST_F(MapLoadTest, LocationsTakeTheOwnerOfTheZonesLoadedBeforeThem) {
    ASSERT_TRUE(CurrentCampaign);
    CMapManager manager;
    manager.SetSize(36, 36);
    EXPECT_TRUE(manager.LoadCells());
    EXPECT_TRUE(manager.LoadCellRecords());
    const struct {
        std::int32_t column, row, owner;
    } zones[] = {{5, 2, 0}, {19, 2, 0}, {20, 2, 2}, {5, 3, 2}, {3, 30, 1}, {10, 15, 2}};
    for (const auto& zone : zones) {
        EXPECT_EQ(manager.GetCellOwner(zone.column, zone.row), zone.owner) << zone.column << ", " << zone.row;
    }
    const RVI::CMapCell held = manager.GetCell({5, 2});
    EXPECT_EQ(held.locationOwner, 0);
    EXPECT_EQ(held.locationControl, 0);
    EXPECT_EQ(held.locationValue, 1);
    EXPECT_EQ(manager.GetCell({10, 15}).locationOwner, 2);
    EXPECT_EQ(manager.GetVictoryPoints(0), 50);
    EXPECT_EQ(manager.GetVictoryPoints(1), 0);
    EXPECT_TRUE(manager.CheckCell(55.0f, 0.0f, 25.0f));

    // Without zones no owner is ever computed: the locations start held by no side and no point is in a zone.
    CMapManager unzoned;
    unzoned.SetSize(36, 36);
    EXPECT_TRUE(unzoned.LoadCellRecords());
    EXPECT_EQ(unzoned.GetCell({5, 2}).locationOwner, -1);
    EXPECT_EQ(unzoned.GetCell({10, 15}).locationOwner, -1);
    EXPECT_FALSE(unzoned.CheckCell(55.0f, 0.0f, 25.0f));

    CurrentCampaign.Reset();
    EXPECT_FALSE(unzoned.LoadCells());
    EXPECT_FALSE(unzoned.LoadCellRecords());
    EXPECT_EQ(unzoned.GetMap()->locationCells.size(), 2u);
}

} // namespace
} // namespace aitest
