/*
 * Tests how a point is put on the ground: its y takes the height field's height, where there is
 * one, and then 0.36 more if the cell under it holds a building element. The first test passes a
 * level field and a flat sheet of cells in directly. The later tests go through the global land,
 * terrain logic grid and ground cells. The land and grid globals point at objects local to a test,
 * so each test sets them back to null before it ends.
 */
#include "world/terrain/SnapToGround.h"

#include "gamedata/ElementTable.h"
#include "tests/world/support/FakeWorldTextures.h"
#include "tests/world/support/LandFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "world/land/LandSystem.h"
#include "world/terrain/GroundCells.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/TerrainHeight.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

constexpr std::int32_t kHouse = 7;

// The battle grid as a flat sheet of one element type from (0, 0) to (100, 100).
class FlatGround : public GroundCells {
public:
    explicit FlatGround(std::int32_t type) : type_(type) {}
    std::int32_t ElementTypeAt(float x, float z) const override {
        // The far edges are open: x = 99.9 is inside, x = 100 is kOutside.
        return x >= 0 && z >= 0 && x < 100 && z < 100 ? type_ : kOutside;
    }

private:
    std::int32_t type_;
};

class SnapToGroundTest : public testing::Test {
protected:
    SnapToGroundTest() {
        saved = RV_GameSystem::elements_data_base;
        // The two records' flags differ in bit 8 alone, so the added floor height can only depend
        // on that bit. The table is global, hence the copy taken first and put back by the
        // destructor.
        RV_GameSystem::elements_data_base.records[kHouse][RV_GameSystem::element_slot::kFlags] = 8 | 1;
        RV_GameSystem::elements_data_base.records[kHouse + 1][RV_GameSystem::element_slot::kFlags] = 1;
        field.Assign(2, 2, {10, 10, 10, 10});
    }
    ~SnapToGroundTest() override { RV_GameSystem::elements_data_base = saved; }

    RV_GameSystem::ElementDataBase saved;
    HeightField field;
};

TEST_F(SnapToGroundTest, BuildingCellsStandHigherWithOrWithoutLand) {
    const FlatGround houses(kHouse);
    const FlatGround fields(kHouse + 1);
    struct Case {
        const char* what;
        const HeightField* heights;
        const GroundCells* cells;
        engine::Vector3 point;
        float y;
    };
    // With the field, a building cell ends at 10 + 0.36 and the starting 99 is lost; without it
    // the rise is added to 99. At x = -5 there is no cell, so nothing is added to the field's 10.
    const Case cases[] = {
        {"open ground", &field, &fields, {5, 99, 5}, 10.0f},
        {"a building cell", &field, &houses, {5, 99, 5}, 10.36f},
        {"a building cell with no land only rises", nullptr, &houses, {5, 99, 5}, 99.36f},
        {"open ground with no land stays", nullptr, &fields, {5, 99, 5}, 99.0f},
        {"outside the battle grid", &field, &houses, {-5, 99, 5}, 10.0f},
    };
    for (const Case& c : cases) {
        engine::Vector3 point = c.point;
        SnapToGround(point, c.heights, *c.cells);
        EXPECT_FLOAT_EQ(point.y, c.y) << c.what;
        EXPECT_EQ(point.x, c.point.x) << c.what;
    }
}

TEST_F(SnapToGroundTest, UntilTheBattleGridExistsItsCellsComeFromTheTerrainLogicGrid) {
    TerrainLogicGrid grid;
    MemoryWorldStream payload;
    // Two columns and one row with the origin at (10, 0, 10). Cells are 2.5 units, so x = 11 falls
    // in cell 0 and x = 13, being (13 - 10) / 2.5 = 1.2, in cell 1.
    payload.Int(2).Int(1).Float(10).Float(0).Float(10);
    const std::uint8_t cells[8] = {kHouse | 0x80, 0, 0, 0, kHouse + 1, 0, 0, 0};
    payload.Write(cells, 1, 8);
    payload.Rewind();
    ASSERT_TRUE(grid.Read(payload));
    EnvironmentTerrainLogic = &grid;
    EXPECT_EQ(Ground().ElementTypeAt(11, 11), kHouse) << "the low 7 bits";
    EXPECT_EQ(Ground().ElementTypeAt(13, 11), kHouse + 1);
    // (9.9 - 10) / 2.5 is -0.04, which truncation would turn into cell 0 and flooring turns into
    // -1.
    EXPECT_EQ(Ground().ElementTypeAt(9.9f, 11), GroundCells::kOutside) << "floored, not truncated";
    engine::Vector3 point{11, 0, 11};
    SnapToGround(point);
    EXPECT_FLOAT_EQ(point.y, 0.36f) << "no land: only the building's floor";
    EnvironmentTerrainLogic = nullptr;
    EXPECT_EQ(Ground().ElementTypeAt(11, 11), GroundCells::kOutside);

    const FlatGround houses(kHouse);
    // The grid's pointer is null by now, so an answer of 7 can only come from the installed cells.
    QN_Util::ScopedInstall install(groundCells, const_cast<FlatGround&>(houses));
    EXPECT_EQ(Ground().ElementTypeAt(50, 50), kHouse);
}

TEST_F(SnapToGroundTest, PointsTakeTheLoadedLandsHeight) {
    engine::Vector3 point{20, 99, 20};
    SnapPointToGround(point);
    EXPECT_EQ(point.y, 99.0f) << "no land: unchanged";

    FakeWorldTextures textures;
    LandSystemClass land(&textures);
    LandFixture fixture;
    // A slope of one half along x gives height 10 at x = 20 and 15 at x = 30.
    fixture.ground = [](float x, float) { return 0.5f * x; };
    MemoryWorldStream payload;
    const std::int32_t end = fixture.Write(payload, textures);
    payload.Rewind();
    ASSERT_TRUE(land.Read(payload, end));
    EnvironmentLand = &land;
    SnapPointToGround(point);
    EXPECT_FLOAT_EQ(point.y, 10.0f);
    point = {30, 0, 20};
    SnapToGround(point);
    EXPECT_FLOAT_EQ(point.y, 15.0f);
    EnvironmentLand = nullptr;
}

// Rules differ in what stands for the ground without land or beyond the height field's edge: each names its own.
TEST_F(SnapToGroundTest, TerrainHeightsAnswerWithTheCallersStandInWhereThereIsNoGround) {
    struct Case {
        const char* what;
        float x;
        float withoutField;
        float anywhere;
        float inside;
    };
    const Case without[] = {
        {"no land", 30, 0, 0, 0},
        {"no land, the caller's height", 30, 99, 99, 99},
    };
    for (const Case& c : without) {
        EXPECT_EQ(TerrainHeight(c.x, 20, c.withoutField), c.anywhere) << c.what;
        EXPECT_EQ(TerrainHeightInside(c.x, 20, c.withoutField), c.inside) << c.what;
    }

    FakeWorldTextures textures;
    LandSystemClass land(&textures);
    LandFixture fixture;
    fixture.ground = [](float x, float) { return 0.5f * x; };
    MemoryWorldStream payload;
    const std::int32_t end = fixture.Write(payload, textures);
    payload.Rewind();
    ASSERT_TRUE(land.Read(payload, end));
    EnvironmentLand = &land;
    const Case with[] = {
        {"inside", 30, 99, 15, 15},
        {"beyond the edge the edge cell's slope goes on", -4, 99, -2, 99},
    };
    for (const Case& c : with) {
        EXPECT_FLOAT_EQ(TerrainHeight(c.x, 20, c.withoutField), c.anywhere) << c.what;
        EXPECT_FLOAT_EQ(TerrainHeightInside(c.x, 20, c.withoutField), c.inside) << c.what;
    }
    EXPECT_EQ(TerrainHeightInside(-4, 20), 0.0f) << "0 unless the caller names another";
    EnvironmentLand = nullptr;
}

} // namespace
} // namespace worldtest
