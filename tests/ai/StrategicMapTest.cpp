/*
 * Tests the strategic map in the order its data is derived: cells receive influence, owners are
 * computed from the influence, and frontlines and deploy zones are computed from the owners.
 * Running a later stage before an earlier one gives answers from missing owners, which some tests
 * check on purpose. Size makes an empty map, Paint takes one as far as computed owners, and
 * Positions turns cells into pairs that can be compared.
 */
#include "ai/OwnershipMap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace aitest {
namespace {

using RVI::CellPosition;
using RVI::CMapCell;
using RVI::COwnershipMap;
using RVI::InfluenceRecord;
using Position = std::pair<std::int32_t, std::int32_t>;

// SetDimensions only records the counts; the cells do not exist until Build.
void Size(COwnershipMap& map, std::int32_t columns, std::int32_t rows) {
    map.SetDimensions(columns, rows);
    map.Build();
}

// Keeps the order of the cells, so comparing the result checks the order as well as the content.
std::vector<Position> Positions(const std::vector<CMapCell>& cells) {
    std::vector<Position> positions;
    for (const CMapCell& cell : cells) {
        positions.emplace_back(cell.GetColumn(), cell.GetRow());
    }
    return positions;
}

// Paints the map from rows of characters, one string per map row: '0' and '1' a side's zone, '.' nobody's.
void Paint(COwnershipMap& map, const std::vector<std::string>& picture) {
    // The first row sets the width, so the picture needs at least one row and every row must be as
    // long as the first.
    Size(map, static_cast<std::int32_t>(picture.front().size()), static_cast<std::int32_t>(picture.size()));
    for (std::int32_t row = 0; row < map.rows; ++row) {
        for (std::int32_t column = 0; column < map.columns; ++column) {
            const char mark = picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            // A dot becomes strength 0, which ties with the other side and so leaves the cell to
            // nobody.
            map.GetCell(column, row)->SetInfluence({column, row, mark == '.' ? 0 : 1, mark == '1' ? 1 : 0});
        }
    }
    // SetInfluence on a cell does not settle its owner, so the owners are computed once the whole
    // picture is in.
    map.RecomputeOwners();
}

TEST(StrategicMapTest, IndicesAreColumnMajorAndPositionsClampToTheEdge) {
    COwnershipMap map;
    Size(map, 36, 36);
    ASSERT_EQ(map.cells.size(), 1296u);
    // The index is column * rows + row, so (3, 5) gives 3 * 36 + 5 = 113. Each axis clamps by
    // itself: (-5, 99) becomes (0, 35), index 35, and (99, -5) becomes (35, 0), index 1260.
    const struct {
        Position asked;
        std::int32_t index;
        Position cell;
    } cases[] = {
        {{0, 0}, 0, {0, 0}},       {{1, 0}, 36, {1, 0}},       {{3, 5}, 113, {3, 5}},      {{-5, 99}, 35, {0, 35}},
        {{99, -5}, 1260, {35, 0}}, {{35, 35}, 1295, {35, 35}}, {{36, 36}, 1295, {35, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.first << ", " << c.asked.second);
        EXPECT_EQ(map.GetCellIndex(c.asked.first, c.asked.second), c.index);
        const CMapCell* cell = map.GetCell(c.asked.first, c.asked.second);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(Position(cell->GetColumn(), cell->GetRow()), c.cell);
    }
}

TEST(StrategicMapTest, AMapWithoutCellsAnswersMinusOneAndEmptyLists) {
    COwnershipMap unsized;
    COwnershipMap counted;
    counted.SetDimensions(36, 36);
    // Counts set again after the cells were made: the cells no longer cover the counts.
    COwnershipMap regrown;
    Size(regrown, 36, 36);
    regrown.SetDimensions(40, 40);
    // In the regrown map (39, 39) is inside the counts, but its index 39 * 40 + 39 = 1599 lies
    // past the 1296 cells that were made. The index therefore has to be checked against the cells
    // and not only against the counts.
    for (COwnershipMap* map : {&unsized, &counted, &regrown}) {
        EXPECT_EQ(map->GetCellIndex(39, 39), -1);
        EXPECT_EQ(map->GetCell(39, 39), nullptr);
        EXPECT_EQ(map->GetCellOwner(39, 39), -1);
        EXPECT_TRUE(map->GetNeighbourCells(39, 38).empty());
        // These two return nothing to check; the point is that they leave a map without a matching
        // cell alone.
        map->ApplyInfluence({39, 39, 1, 0});
        map->SetLocation({39, 39}, {0, 0, 3});
        EXPECT_EQ(map->NeighbourCell(CMapCell{}, 1).GetOwner(), -1);
    }
    float x = 4.0f;
    float z = 5.0f;
    unsized.CellToWorld(x, z);
    EXPECT_EQ(std::vector<float>({x, z}), std::vector<float>({4.0f, 5.0f}));
    EXPECT_EQ(unsized.WorldToCell(40.0f, 50.0f).x, 0.0f);
    EXPECT_TRUE(unsized.CellsOwnedBy(2).empty());
    // SetLocation was called on this map above, so a refused location must not be listed either.
    EXPECT_TRUE(unsized.locationCells.empty());
    unsized.RecomputeFrontlines();
    EXPECT_TRUE(unsized.GetFrontline(0).empty());
    // 7 is no side, and gives an empty list as well.
    EXPECT_TRUE(unsized.GetFrontline(7).empty());
}

TEST(StrategicMapTest, NeighboursStayOnTheMapInTheirOrder) {
    COwnershipMap map;
    Size(map, 6, 4);
    // Reach 0 means the ring of cells right around the centre, and each further step adds one
    // ring. The centre itself is left out. Unlike GetCell, a centre off the map is not clamped:
    // (9, 9) has no cell beside it and gives nothing.
    const struct {
        Position centre;
        std::int32_t reach;
        std::vector<Position> expected;
    } cases[] = {
        {{0, 0}, 0, {{0, 1}, {1, 0}, {1, 1}}},
        {{2, 1}, 0, {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}},
        {{5, 3}, 1, {{3, 1}, {3, 2}, {3, 3}, {4, 1}, {4, 2}, {4, 3}, {5, 1}, {5, 2}}},
        {{9, 9}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.first << ", " << c.centre.second << " r " << c.reach);
        EXPECT_EQ(Positions(map.GetNeighbourCells(c.centre.first, c.centre.second, c.reach)), c.expected);
    }
    // Reach 1 spans 5 columns and 5 rows, but the map has only rows 0 to 3: 5 * 4 less the centre
    // is 19.
    EXPECT_EQ(map.GetNeighbourPositions(2, 2, 1).size(), 19u);
}

TEST(StrategicMapTest, PointsAreClampedOntoTheMap) {
    COwnershipMap map;
    Size(map, 36, 20);
    // A coordinate is outside from the count upward, but is then pulled back to the count less
    // one. So 19.9 stays as it is on 20 rows, while 20.0 becomes 19.0. An axis that is inside
    // keeps its value even when the other one is clamped.
    const struct {
        RVI::MapPoint point;
        bool outside;
        RVI::MapPoint clamped;
    } cases[] = {
        {{12.5f, 7.0f}, false, {12.5f, 7.0f}},
        {{-0.5f, 3.0f}, true, {0.0f, 3.0f}},
        {{36.0f, 19.9f}, true, {35.0f, 19.9f}},
        {{40.0f, 20.0f}, true, {35.0f, 19.0f}},
    };
    for (const auto& c : cases) {
        RVI::MapPoint point = c.point;
        EXPECT_EQ(map.ClampPoint(point), c.outside) << c.point.x << ", " << c.point.z;
        EXPECT_EQ(point.x, c.clamped.x);
        EXPECT_EQ(point.z, c.clamped.z);
    }
}

TEST(StrategicMapTest, CellsAndWorldUnitsConvertOverTheExtentLessTwo) {
    COwnershipMap map;
    Size(map, 36, 36);
    // 36 cells span 358 world units, so half of them, 18, come to 179.
    float x = 18.0f;
    float z = 36.0f;
    map.CellToWorld(x, z);
    EXPECT_FLOAT_EQ(x, 179.0f);
    EXPECT_FLOAT_EQ(z, 358.0f);
    const RVI::MapPoint back = map.WorldToCell(179.0f, 358.0f);
    EXPECT_FLOAT_EQ(back.x, 18.0f);
    EXPECT_FLOAT_EQ(back.z, 36.0f);
}

TEST(StrategicMapTest, TheLastRecordDecidesTheOwnerAndTiesGiveNobody) {
    // A cell compares the strengths of sides 0 and 1 only. A strength of -3 for side 0 therefore
    // loses to the 0 of side 1, and 9 for side 2 leaves a tie at 0. Applying a record discards the
    // one before: side 1 wins with 1 although side 0 had 5.
    const struct {
        const char* name;
        std::vector<InfluenceRecord> records;
        std::int32_t owner;
    } cases[] = {
        {"nothing applied", {}, 2},
        {"side 0", {{4, 4, 1, 0}}, 0},
        {"side 1", {{4, 4, 3, 1}}, 1},
        {"zero strength ties", {{4, 4, 0, 0}}, 2},
        {"side 2 never decides", {{4, 4, 9, 2}}, 2},
        {"a negative strength loses to nothing", {{4, 4, -3, 0}}, 1},
        {"the later record replaces", {{4, 4, 5, 0}, {4, 4, 1, 1}}, 1},
        {"a side beyond the three is nobody's", {{4, 4, 1, 7}}, 2},
    };
    for (const auto& c : cases) {
        COwnershipMap map;
        Size(map, 8, 8);
        // Turns the owners from -1, not yet computed, into 2, nobody.
        map.RecomputeOwners();
        for (const InfluenceRecord& record : c.records) {
            // Unlike SetInfluence on a cell, this settles the cell's owner at once, so no second
            // RecomputeOwners is needed.
            map.ApplyInfluence(record);
        }
        EXPECT_EQ(map.GetCellOwner(4, 4), c.owner) << c.name;
        EXPECT_EQ(map.GetCellOwner(0, 0), 2) << c.name;
    }
    COwnershipMap fresh;
    Size(fresh, 8, 8);
    EXPECT_EQ(fresh.GetCellOwner(4, 4), -1);
}

TEST(StrategicMapTest, AControlPointBesideTheOtherSidesZoneIsRefused) {
    COwnershipMap map;
    Paint(map, {
                   "......",
                   "..1...",
                   "......",
                   "0.....",
               });
    // Side 1 holds (2, 1) and side 0 holds (0, 3), and diagonal cells count as beside. (1, 2)
    // touches both zones, so either side is refused there while side 2 is let in. (5, 0) touches
    // neither zone and is refused for its zero value. Column -1 is off the map but still beside
    // (0, 3).
    const struct {
        InfluenceRecord record;
        bool accepted;
    } cases[] = {
        {{1, 2, 1, 0}, false},
        {{3, 0, 1, 0}, false},
        {{4, 3, 1, 0}, true},
        {{3, 2, 1, 1}, true},
        {{1, 2, 1, 2}, true},
        {{1, 2, 1, 1}, false},
        {{5, 0, 0, 0}, false},
        {{-1, 3, 1, 1}, false},
        // Far off the map no cell is beside it.
        {{2147483647, -2147483647 - 1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        // The cases share one map, so asking must not change it.
        EXPECT_EQ(map.CanApplyInfluence(c.record), c.accepted)
            << c.record.column << ", " << c.record.row << " side " << c.record.side << " value " << c.record.value;
    }
    // Before any owner is computed no neighbour is anybody's, so even a zero value goes in.
    COwnershipMap fresh;
    Size(fresh, 6, 4);
    EXPECT_TRUE(fresh.CanApplyInfluence({2, 2, 0, 0}));
}

TEST(StrategicMapTest, FrontlinesKeepCellsBesideAnotherOwner) {
    const struct {
        const char* name;
        std::vector<std::string> picture;
        std::vector<Position> side0;
        std::vector<Position> side1;
    } cases[] = {
        {"one zone fills the map", {"000", "000"}, {}, {}},
        {"two halves", {"0011", "0011", "0011"}, {{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}}},
        {"a corner of nobody", {"000", "000", "00."}, {{1, 1}, {1, 2}, {2, 1}}, {}},
    };
    for (const auto& c : cases) {
        COwnershipMap map;
        Paint(map, c.picture);
        map.RecomputeFrontlines();
        EXPECT_EQ(Positions(map.GetFrontline(0)), c.side0) << c.name;
        EXPECT_EQ(Positions(map.GetFrontline(1)), c.side1) << c.name;
    }
}

TEST(StrategicMapTest, LocationsAreListedInOrderAndAClearedOneStays) {
    COwnershipMap map;
    Size(map, 10, 10);
    map.SetLocation({3, 4}, {0, 2, 3});
    map.SetLocation({-1, 50}, {1, 1, 1});
    map.SetLocation({3, 4}, {-1, -1, 0});
    // With 10 rows, (3, 4) is index 34, and (-1, 50) clamps to (0, 9), index 9. Clearing a
    // location adds its index once more, so the list can hold duplicates and cells that no longer
    // have an owner.
    EXPECT_EQ(map.locationCells, (std::vector<std::int32_t>{34, 9, 34}));
    EXPECT_EQ(map.GetCell(3, 4)->locationOwner, -1);
    EXPECT_EQ(map.GetCell(0, 9)->locationValue, 1);
    // A reset empties the list and the cells, but the claimed targets and frontlines live with the map.
    map.claimedTargets = {5};
    // The frontline holds a copy of the cell, which is why it can outlive the cells emptied by
    // Reset.
    map.frontline[0] = {*map.GetCell(1, 1)};
    map.Reset();
    EXPECT_TRUE(map.locationCells.empty());
    EXPECT_TRUE(map.cells.empty());
    EXPECT_EQ(map.claimedTargets, std::vector<std::int32_t>{5});
    EXPECT_EQ(map.frontline[0].size(), 1u);
}

TEST(StrategicMapTest, DeployZonesNumberEachConnectedAreaOfASide) {
    COwnershipMap map;
    Paint(map, {
                   "00..1",
                   "0..11",
                   "...0.",
                   "1.0..",
               });
    map.LabelDeployZones();
    // Column 0 is walked first and gives zone 0 at the top and zone 1 at the bottom. Column 2 then
    // starts zone 2, which takes in (3, 2) by the diagonal, and column 3 starts zone 3.
    const std::vector<std::string> expected = {
        "00..3",
        "0..33",
        "...2.",
        "1.2..",
    };
    for (std::int32_t row = 0; row < map.rows; ++row) {
        for (std::int32_t column = 0; column < map.columns; ++column) {
            const char mark = expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            EXPECT_EQ(map.GetCell(column, row)->deployZone, mark == '.' ? -1 : mark - '0') << column << ", " << row;
        }
    }
    ASSERT_EQ(map.zones.size(), 4u);
    // Numbered in map order, column by column; diagonal cells join.
    EXPECT_EQ(map.zones[1].owner, 1);
    EXPECT_EQ(map.zones[2].owner, 0);
    // This is the highest number given out and not a count, so it is one less than the number of
    // zones.
    EXPECT_EQ(map.lastZoneId, 3);
}

TEST(StrategicMapTest, OneZoneOverAWholeLargeMapIsLabelledWithoutDeepCalls) {
    COwnershipMap map;
    // 25600 cells in a single zone: labelling that made one nested call per cell could run out of
    // stack here.
    Size(map, 160, 160);
    for (CMapCell& cell : map.cells) {
        cell.SetInfluence({cell.GetColumn(), cell.GetRow(), 1, 1});
    }
    map.RecomputeOwners();
    map.LabelDeployZones();
    EXPECT_EQ(map.zones.size(), 1u);
    // The last cell in map order, so the label has spread over the whole map.
    EXPECT_EQ(map.GetCell(159, 159)->deployZone, 0);
}

} // namespace
} // namespace aitest
