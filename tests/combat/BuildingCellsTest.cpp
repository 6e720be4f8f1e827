/*
 * Checks how buildings are tied to the cells of a terrain map and what follows from that: lookups
 * by cell or point, highlighting, fire and collapse. Map turns text into terrain and sets up the
 * combat grids, Add places buildings, and LinkBuildingsToMap then writes each building's number
 * into the cells of its area; the tests keep to that order. The number is the building's index
 * plus one and sits in byte 1 of a terrain cell, with 0 for none. Buildings, the element table and
 * the terrain pointer are globals, so the fixture restores them after each test.
 */
#include "combat/CellWord.h"
#include "combat/CombatGrids.h"
#include "gamedata/ElementTable.h"
#include "util/StateHash.h"
#include "world/buildings/Buildings.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace combat::test {
namespace {

constexpr std::uint8_t kOpen = 0;
constexpr std::uint8_t kHouse = 40;
constexpr std::uint8_t kFence = 29;
// Its rubble, with a high bit the battle grid's element field has no room for.
constexpr std::int32_t kHouseRubble = 0xA7;

// Buildings on a square map given as text (line i is column i, character j row j: '.' open, 'B' house, 'F' fence
// cells that are building cells but part areas), linked through the battle's grids.
class BuildingCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The element table is shared by the whole program, so it is copied before the records are
        // changed and put back in TearDown.
        saved_ = RV_GameSystem::elements_data_base;
        auto& records = RV_GameSystem::elements_data_base.records;
        records[kHouse][RV_GameSystem::element_slot::kFlags] = 8;
        // Entry 36 of a record is the element a destroyed cell turns into, which ReduceToRubble
        // reads.
        records[kHouse][36] = kHouseRubble;
        records[kFence][RV_GameSystem::element_slot::kFlags] = 8;
        EnvironmentTerrainLogic = &terrain_;
    }
    void TearDown() override {
        FreeBuildings();
        grids_.TearDown();
        // terrain_ dies with the fixture, so a pointer left here would dangle for the next test.
        EnvironmentTerrainLogic = nullptr;
        RV_GameSystem::elements_data_base = saved_;
    }

    // Lines must be as long as there are lines, since one count serves both axes. A letter outside
    // the table makes at() throw. Writing all four bytes also clears any building number in the
    // cell.
    void Map(const std::vector<std::string>& lines) {
        const auto n = static_cast<std::int32_t>(lines.size());
        terrain_.Allocate(n, n, {0.0f, 0.0f, 0.0f});
        const std::map<char, std::uint8_t> types{{'.', kOpen}, {'B', kHouse}, {'F', kFence}};
        for (std::int32_t x = 0; x < n; ++x) {
            for (std::int32_t z = 0; z < n; ++z) {
                terrain_.GetCell(x, z)->bytes = {
                    types.at(lines[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)]), 0, 0, 0};
            }
        }
        std::string message;
        // A failed ASSERT in a helper leaves only the helper, so the calling test would run on.
        ASSERT_TRUE(grids_.SetUp(terrain_, nullptr, message)) << message;
    }

    // A building without a model, standing at the centre of cell (x, z).
    Building& Add(std::int32_t x, std::int32_t z, float radius = 3.0f) {
        // The slot taken is also the building's index, so the order of Add calls decides the
        // numbers that linking hands out. The returned reference stays good after later calls, as
        // the building lives on the heap.
        const std::int32_t slot = TheBuildings.count++;
        auto& building = TheBuildings.slots[static_cast<std::size_t>(slot)];
        building = std::make_unique<Building>(slot);
        building->position = {(static_cast<float>(x) + 0.5f) * 2.5f, 0.0f, (static_cast<float>(z) + 0.5f) * 2.5f};
        building->radius = radius;
        building->lastStage = 2;
        return *building;
    }

    std::int32_t Cell(std::int32_t x, std::int32_t z) const { return grids_.cells.index_of(x, z); }

    // Every cell's building (FindBuilding), as text: '-' none, else the index's digit.
    std::vector<std::string> Owners() const {
        std::vector<std::string> lines;
        for (std::int32_t x = 0; x < terrain_.Columns(); ++x) {
            std::string line;
            for (std::int32_t z = 0; z < terrain_.Rows(); ++z) {
                const std::int32_t found = FindBuildingAtCell(Cell(x, z));
                // One digit per cell works only for indices below 10.
                line += found < 0 ? '-' : static_cast<char>('0' + found);
            }
            lines.push_back(line);
        }
        return lines;
    }

    TerrainLogicGrid terrain_;
    CombatGrids grids_;
    RV_GameSystem::ElementDataBase saved_;
};

TEST_F(BuildingCellsTest, LinkingFillsEachAreaWithItsBuildingsNumber) {
    // Where areas touch, the later building's fill overwrites the earlier one's cells, yet the
    // earlier building keeps its own mapNumber. A number on a building is therefore no proof that
    // a cell still carries it.
    const struct {
        const char* what;
        std::vector<std::string> map;
        std::vector<std::pair<std::int32_t, std::int32_t>> buildings;
        std::vector<std::string> owners;
        std::vector<std::int32_t> mapNumbers;
        // The first building's seed cell already holds its number, as a map written after linking would.
        bool numberedSeed = false;
    } cases[] = {
        {"two areas apart",
         {"......", ".BB...", ".BB...", "......", "...BB.", "......"},
         {{1, 1}, {4, 3}},
         {"------", "-00---", "-00---", "------", "---11-", "------"},
         {1, 2}},
        {"touching areas merge into the later building",
         {"......", ".BB...", ".BBBB.", "...BB.", "......", "......"},
         {{1, 1}, {3, 4}},
         {"------", "-11---", "-1111-", "---11-", "------", "------"},
         {1, 2}},
        {"a fence parts two areas and joins neither",
         {"......", ".BBB..", ".FFF..", ".BBB..", "......", "......"},
         {{1, 2}, {3, 2}},
         {"------", "-000--", "------", "-111--", "------", "------"},
         {1, 2}},
        {"a building with no building cell near stays unlinked",
         {"......", "......", "......", "......", "...BB.", "......"},
         {{0, 0}},
         {"------", "------", "------", "------", "------", "------"},
         {Building::kUnlinked}},
        {"an area reached round a bend",
         {"BBBBBB", "B.....", "B.BBBB", "B.B..B", "BBB..B", "......"},
         {{0, 0}},
         {"000000", "0-----", "0-0000", "0-0--0", "000--0", "------"},
         {1}},
        {"a seed that holds the number already fills only its own span",
         {"......", ".BB...", ".BB...", "......", "......", "......"},
         {{1, 1}},
         {"------", "-0----", "-0----", "------", "------", "------"},
         {1},
         true},
    };
    for (const auto& c : cases) {
        // Numbering has to start again from index 0 for each map, or the expected owners would not
        // match.
        FreeBuildings();
        Map(c.map);
        for (const auto& [x, z] : c.buildings) {
            Add(x, z);
        }
        if (c.numberedSeed) {
            // This must come after Map, which clears the byte, and before linking. With 1 already
            // in (1, 1), only the span along x, (1, 1) and (2, 1), is filled, and the cells at z =
            // 2 stay without a number.
            terrain_.GetCell(c.buildings[0].first, c.buildings[0].second)->bytes[1] = 1;
        }
        LinkBuildingsToMap();
        EXPECT_EQ(Owners(), c.owners) << c.what;
        for (std::size_t i = 0; i < c.mapNumbers.size(); ++i) {
            EXPECT_EQ(BuildingAt(static_cast<std::int32_t>(i))->mapNumber, c.mapNumbers[i]) << c.what;
        }
    }
}

TEST_F(BuildingCellsTest, CellAndPointQueries) {
    Map({"......", ".BB...", ".BB...", "......", "......", "......"});
    EXPECT_EQ(FindBuilding(Cell(1, 1)), -1) << "no buildings";
    Add(1, 1);
    LinkBuildingsToMap();
    // An open cell that happens to carry the number answers only to FindBuilding.
    terrain_.GetCell(4, 4)->bytes[1] = 1;
    // Points are divided by 2.5: (4, 6) falls in cell (1, 2), (11, 11) in cell (4, 4), and z = 15
    // gives 6, one past the last row.
    const struct {
        const char* what;
        engine::Vector3 point;
        std::int32_t building;
    } cases[] = {
        {"inside", {4.0f, 0.0f, 6.0f}, 0},
        {"open ground", {12.0f, 0.0f, 2.0f}, -1},
        {"open ground with the number", {11.0f, 0.0f, 11.0f}, 0},
        {"before the map", {-0.5f, 0.0f, 4.0f}, -1},
        {"past the map", {4.0f, 0.0f, 15.0f}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildingIndexAtPoint(c.point), c.building) << c.what;
    }
    // FindBuildingAtCell also asks for a building cell, so a stray number on open ground gives -1
    // here although the point lookup above answered 0.
    EXPECT_EQ(FindBuildingAtCell(Cell(4, 4)), -1);
    EXPECT_EQ(FindBuilding(-1), -1);
    // 36 is the first index past a 6 x 6 map.
    EXPECT_EQ(FindBuilding(36), -1);

    HighlightBuildingAt({11.0f, 0.0f, 11.0f});
    EXPECT_EQ(TheBuildings.highlighted, -1) << "open ground highlights nothing";
    HighlightBuildingAt({4.0f, 0.0f, 6.0f});
    EXPECT_EQ(TheBuildings.highlighted, 0);
}

TEST_F(BuildingCellsTest, AFireFlagsOnlyTheBuildingsOwnCells) {
    Map({"......", ".BB...", ".BBBB.", "...BB.", "......", "......"});
    Add(1, 1);
    Building& house = Add(3, 4);
    LinkBuildingsToMap();
    // The case that succeeds comes last, so the refused ones are checked while fireMarker is still
    // 0. Stage 2 is refused because it equals the lastStage set by Add.
    const struct {
        const char* what;
        std::int32_t type;
        std::int32_t stage;
        std::int32_t result;
    } cases[] = {
        {"last stage", 0, 2, -1},
        {"type 2", 2, 0, -1},
        {"type 1", 1, 0, 1},
    };
    for (const auto& c : cases) {
        house.type = c.type;
        house.stage = c.stage;
        EXPECT_EQ(house.MarkCells(1), c.result) << c.what;
        EXPECT_EQ(house.fireMarker, c.result == 1 ? 1 : 0) << c.what;
    }
    for (std::int32_t x = 0; x < 6; ++x) {
        for (std::int32_t z = 0; z < 6; ++z) {
            const bool burning = (grids_.cells.word(Cell(x, z)) & cell_word::kBurning) != 0;
            // The merged area belongs wholly to building 1, but only its cells within one step of
            // (3, 4) burn: (2, 3), (2, 4), (3, 3) and (3, 4). The rest, such as (1, 1), is too far
            // away.
            EXPECT_EQ(burning, FindBuildingAtCell(Cell(x, z)) == 1 && std::abs(x - 3) <= 1 && std::abs(z - 4) <= 1)
                << x << "," << z;
        }
    }

    const std::uint64_t burning = QN_Util::ComputeStateHash();
    house.UnmarkCells();
    EXPECT_EQ(grids_.cells.word(Cell(3, 4)) & cell_word::kBurning, 0u);
    // The state hash has to cover something UnmarkCells changes, or machines comparing hashes
    // would miss a difference in fires.
    EXPECT_NE(QN_Util::ComputeStateHash(), burning);
}

TEST_F(BuildingCellsTest, RubbleTakesTheDestroyedElementInSevenBitsOnce) {
    Map({"......", ".BB...", ".BB...", "......", "......", "......"});
    Building& house = Add(1, 1);
    house.lastStage = 1;
    LinkBuildingsToMap();
    const std::uint32_t before = grids_.cells.word(Cell(2, 2));
    house.ReduceToRubble();
    const std::uint32_t after = grids_.cells.word(Cell(2, 2));
    // 0xA7 & 0x7F = 0x27: the eighth bit is dropped, as it would otherwise spill into the burning
    // bit beside the element.
    EXPECT_EQ(cell_word::Element(after), kHouseRubble & 0x7F);
    EXPECT_EQ(after & ~cell_word::kElementMask, before & ~cell_word::kElementMask);
    EXPECT_EQ(terrain_.GetCell(2, 2)->bytes[0], kHouse) << "the terrain map keeps the building";
    EXPECT_EQ(cell_word::Element(grids_.cells.word(Cell(3, 3))), kOpen);

    // At the last stage no further stage comes and nothing is turned again.
    grids_.cells.word(Cell(2, 2)) = before;
    house.stage = 1;
    EXPECT_FALSE(house.AdvanceDamage(1));
    EXPECT_EQ(grids_.cells.word(Cell(2, 2)), before);
}

} // namespace
} // namespace combat::test
