#include "gamedata/ElementTable.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/coverkit/WorldGround.h"
#include "world/cover/CoverMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ShippedCoverTest = enginetest::StartedEngineTest;

// The data set's cover map of Hill 108 fits the battle grid the game makes of the world, and its records are what
// the game's builder computes there: a corner, an edge, open ground and the cells by the house.
TEST_F(ShippedCoverTest, Hill108sFitsItsBattleGridAndMatchesTheBuilder) {
    const testsupport::ScopedCurrentFolder inside(TAVO_DATA_DIR);
    ASSERT_TRUE(RV_GameSystem::LoadElementDatabase("3d_elements.txt"));
    coverkit::WorldGround ground;
    std::string message;
    ASSERT_TRUE(ground.Load("models\\world\\hill 108.wld", message)) << message;
    CoverMap shipped;
    ASSERT_TRUE(shipped.Allocate(ground.Grid(), ground.Heights()));
    EXPECT_EQ(shipped.LineLength(), 144);
    ASSERT_TRUE(shipped.Load("models\\world\\hill 108.wld.cov"));

    CoverMap built;
    ASSERT_TRUE(built.Allocate(ground.Grid(), ground.Heights()));
    const std::int32_t weather = ground.Grid().SightCost();
    ground.Grid().SetSightCost(CoverMap::kBuildSightCost);
    for (const std::int32_t cell : {0, 143, 72 * 144 + 72, 100 * 144 + 3, 90 * 144 + 30}) {
        built.ComputeCell(cell / 144 * 144, cell % 144);
        EXPECT_EQ(built.Record(cell)->bytes, shipped.Record(cell)->bytes) << cell;
    }
    ground.Grid().SetSightCost(weather);
    std::int32_t sheltered = 0;
    for (const CoverRecord& record : shipped.Records()) {
        sheltered += record.bytes != CoverRecord{}.bytes ? 1 : 0;
    }
    EXPECT_GT(sheltered, 0);
}

} // namespace
