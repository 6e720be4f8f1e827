/*
 * Checks the questions asked of an ownership map: which target to take, where two zones are
 * closest, where cover is better, which areas are taken and which locations can be defended. A
 * test lays out zones, locations and groups on a small map with the fixture's helpers, then
 * compares the answer with places worked out by hand. Several answers depend on the walk over the
 * map, which goes column by column, so (0, 10) comes before (3, 0). FindTargetCell also changes
 * the map by recording its pick, and the cover tests share the global TheCoverMap.
 */
#include "ai/OwnershipMap.h"

#include "world/cover/CoverMap.h"

#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/world/support/CellsOnlyCoverGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RVI {
namespace {

struct Place {
    std::int32_t column;
    std::int32_t row;
};

// Written as place, owner, value, with control last because it can be left out. Locate() reorders
// this to the owner, control, value that SetLocation takes.
struct Location {
    Place place;
    std::int32_t owner;
    std::int32_t value;
    std::int32_t control = CMapCell::kNobody;
};

// Pairs are used because they compare with ==, which Place does not define.
std::vector<std::pair<std::int32_t, std::int32_t>> PlacesOf(const std::vector<CMapCell>& cells) {
    std::vector<std::pair<std::int32_t, std::int32_t>> places;
    for (const CMapCell& cell : cells) {
        places.emplace_back(cell.GetColumn(), cell.GetRow());
    }
    return places;
}

// Distances are the engine's, so the engine runs; no battle grid exists, so a map cell spans 10 world units.
class OwnershipQueriesTest : public enginetest::StartedEngineTest {
protected:
    void Build(std::int32_t size) {
        map->SetDimensions(size, size);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(map->Build());
    }
    void Zone(const std::vector<Place>& places, std::int32_t side) {
        for (const Place& place : places) {
            // ApplyInfluence brings the owner up to date by itself, so no RecomputeOwners follows
            // here, unlike after SetInfluence.
            map->ApplyInfluence({place.column, place.row, 1, side});
        }
    }
    void Locate(const std::vector<Location>& locations) {
        for (const Location& location : locations) {
            map->SetLocation({location.place.column, location.place.row},
                             {location.owner, location.control, location.value});
        }
    }
    void Assign(Place place, std::int32_t group) {
        map->GetCell(place.column, place.row)->assignedGroups.push_back(group);
    }
    const CMapCell& Cell(Place place) { return *map->GetCell(place.column, place.row); }
    std::int32_t Index(Place place) const { return map->GetCellIndex(place.column, place.row); }

    // Held by pointer so that a loop can start each case with a fresh map; claims, zones and
    // groups would otherwise leak into the next one.
    std::unique_ptr<COwnershipMap> map = std::make_unique<COwnershipMap>();
};

// A location is considered when its value is above the best value seen so far, which it then
// raises; it becomes the pick only if it is also nearer than the current one. The pick is recorded
// in claimedTargets and skipped by later asks.
TEST_F(OwnershipQueriesTest, TheTargetIsPickedByValueFirstAndClaimedOnce) {
    constexpr std::int32_t kEnemy = 1;
    struct Case {
        const char* what;
        std::vector<Location> locations;
        std::int32_t side;
        // What each ask in turn answers, as map places; {-1, -1} for none.
        std::vector<Place> answers;
    };
    const Case cases[] = {
        // A (value 1, 3 cells away) comes first in map order; B (value 3, 10 away) raises the best value but is
        // farther, so A stays the pick. The second ask finds B alone.
        {"near low value first", {{{3, 0}, kEnemy, 1}, {{10, 0}, kEnemy, 3}}, 0, {{3, 0}, {10, 0}, {-1, -1}}},
        // B first: A's value 1 is not above 3, so its nearness never counts.
        {"far high value first", {{{0, 10}, kEnemy, 3}, {{3, 0}, kEnemy, 1}}, 0, {{0, 10}, {3, 0}, {-1, -1}}},
        {"one location asked twice", {{{4, 4}, kEnemy, 2}}, 0, {{4, 4}, {-1, -1}}},
        {"nobody's qualifies for side 0", {{{5, 5}, CMapCell::kNobody, 1}}, 0, {{5, 5}}},
        {"nobody's qualifies for side 1", {{{5, 5}, CMapCell::kNobody, 1}}, 1, {{5, 5}}},
        {"the asking side's own never", {{{5, 5}, 0, 9}, {{6, 6}, kEnemy, 1}}, 0, {{6, 6}, {-1, -1}}},
        {"a cleared location never", {{{5, 5}, -1, 0}}, 0, {{-1, -1}}},
        // Equal values: the first in map order is picked although the later one is nearer.
        {"equal values", {{{0, 9}, kEnemy, 2}, {{1, 1}, kEnemy, 2}}, 0, {{0, 9}, {1, 1}}},
    };
    for (const Case& c : cases) {
        map = std::make_unique<COwnershipMap>();
        Build(12);
        Locate(c.locations);
        std::vector<std::int32_t> claimed;
        // The asks run on the same map, so each answer depends on the claims before it. An answer
        // of -1 adds no claim, so only found cells are expected in the list.
        for (const Place& answer : c.answers) {
            const std::int32_t expected = answer.column < 0 ? -1 : Index(answer);
            EXPECT_EQ(map->FindTargetCell(c.side, {0.0f, 0.0f, 0.0f}), expected) << c.what;
            if (expected >= 0) {
                claimed.push_back(expected);
            }
        }
        EXPECT_EQ(map->claimedTargets, claimed) << c.what;
    }
}

TEST_F(OwnershipQueriesTest, TheSearchMeasuresFromTheCellUnderTheWorldPoint) {
    // A point 100 units in lies in cell (10, 10) of a map of 120 units less the margin. The higher value moves the
    // pick only when it is also nearer than the pick so far.
    const struct {
        engine::Vector3 point;
        Place answer;
    } cases[] = {{{0.0f, 0.0f, 0.0f}, {1, 1}}, {{100.0f, 0.0f, 100.0f}, {9, 9}}};
    for (const auto& c : cases) {
        map = std::make_unique<COwnershipMap>();
        Build(12);
        Locate({{{1, 1}, 1, 1}, {{9, 9}, 1, 2}});
        // From the origin (1, 1) is 1.41 cells away and (9, 9) is 12.7, so the higher value does
        // not move the pick. From (10, 10) the distances swap, and (9, 9) wins.
        EXPECT_EQ(map->FindTargetCell(0, c.point), Index(c.answer)) << c.point.x;
    }
}

TEST_F(OwnershipQueriesTest, TheClosestPairKeepsAWholeCellBest) {
    struct Case {
        const char* what;
        std::vector<Place> side0;
        std::vector<Place> side1;
        std::vector<std::pair<std::int32_t, std::int32_t>> pair;
    };
    // The best distance is kept without its fraction, while candidates are compared with theirs.
    // After 5.83, kept as 5, the pair (12, 13) and (10, 10) at 3.61 still replaces it. The result
    // names side 0's cell before side 1's and is empty when either zone is missing.
    const Case cases[] = {
        // 5.83 is found first; 5.66 is not below the 5 kept, so the first pair stays.
        {"5.8 then 5.5", {{5, 7}, {14, 14}}, {{10, 10}}, {{5, 7}, {10, 10}}},
        {"a pair below the whole part replaces", {{5, 7}, {12, 13}}, {{10, 10}}, {{12, 13}, {10, 10}}},
        {"equal distances keep the first", {{8, 10}, {12, 10}}, {{10, 10}}, {{8, 10}, {10, 10}}},
        // (0, 10)-(0, 13) and (0, 0)-(3, 0) are both 3 apart; the walk over side 1's cells meets the first first.
        {"side 1's cells are the outer walk", {{0, 0}, {0, 10}}, {{0, 13}, {3, 0}}, {{0, 10}, {0, 13}}},
        {"no side 1 zone", {{1, 1}}, {}, {}},
        {"no side 0 zone", {}, {{1, 1}}, {}},
    };
    for (const Case& c : cases) {
        map = std::make_unique<COwnershipMap>();
        Build(20);
        Zone(c.side0, 0);
        Zone(c.side1, 1);
        EXPECT_EQ(PlacesOf(map->ClosestOpposingCells()), c.pair) << c.what;
    }
}

TEST_F(OwnershipQueriesTest, SortingByDistanceKeepsTiesInListOrder) {
    Build(11);
    const auto cells = [this](const std::vector<Place>& places) {
        std::vector<CMapCell> list;
        for (const Place& place : places) {
            list.push_back(Cell(place));
        }
        return list;
    };
    struct Case {
        std::vector<Place> list;
        std::vector<std::pair<std::int32_t, std::int32_t>> sorted;
    };
    // Around (5, 5): (5, 6), (6, 5), (4, 5) and (5, 4) are all 1 away; (7, 7) is 2.83 and (5, 8) 3.
    const Case cases[] = {
        {{{5, 8}, {5, 6}, {6, 5}, {7, 7}, {4, 5}}, {{5, 6}, {6, 5}, {4, 5}, {7, 7}, {5, 8}}},
        {{{4, 5}, {6, 5}, {5, 6}, {5, 5}, {5, 4}}, {{5, 5}, {4, 5}, {6, 5}, {5, 6}, {5, 4}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlacesOf(map->SortByDistance(cells(c.list), Cell({5, 5}))), c.sorted);
    }
    // A list long enough for a library sort to partition it: 48 cells 5 away and 16 at the centre, interleaved and
    // numbered in list order; each distance keeps its numbers in order.
    const std::vector<Place> ring{{0, 5}, {10, 5}, {5, 0}, {5, 10}, {2, 1}, {8, 9},
                                  {1, 2}, {9, 8},  {2, 9}, {8, 1},  {1, 8}, {9, 2}};
    std::vector<CMapCell> list;
    for (std::int32_t n = 0; n < 64; ++n) {
        // Every fourth entry, n = 3, 7, 11 and so on, is the centre; the others are taken from the
        // twelve ring cells.
        list.push_back(Cell(n % 4 == 3 ? Place{5, 5} : ring[static_cast<std::size_t>(n) % ring.size()]));
        // The list holds copies, so numbering them through their groups leaves the map's own cells
        // unchanged.
        list.back().assignedGroups = {n};
    }
    std::vector<std::int32_t> centre;
    std::vector<std::int32_t> away;
    // The numbers are all different, so a half that is still sorted means no two entries of equal
    // distance changed places.
    for (const CMapCell& cell : map->SortByDistance(list, Cell({5, 5}))) {
        (cell.GetColumn() == 5 && cell.GetRow() == 5 ? centre : away).push_back(cell.assignedGroups.front());
    }
    ASSERT_EQ(centre.size(), 16u);
    EXPECT_TRUE(std::is_sorted(centre.begin(), centre.end()));
    EXPECT_TRUE(std::is_sorted(away.begin(), away.end()));
    EXPECT_EQ(map->SortByDistance(list, Cell({5, 5})).front().assignedGroups.front(), 3);
}

// A 16 x 16 battle grid under a 4 x 4 map: every cell of block (c, r) has element value v in both slots the
// blocks average, so the block's cover score is 2 v.
class BlockGrid : public worldtest::CellsOnlyCoverGrid {
public:
    std::int32_t LineLength() const override { return 16; }
    std::int32_t LineCount() const override { return 16; }
    std::int32_t ElementValue(std::int32_t cell, std::int32_t /*slot*/) const override {
        const auto found = values.find({cell / 16 / 4, cell % 16 / 4});
        return found != values.end() ? found->second : 0;
    }
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> values;
};

// A neighbour has to beat the cell's own score, carry no group and have the same owner; if none
// does, the answer is the cell itself. Equal scores keep the first in ring order, so (0, 2) goes
// before (2, 0).
TEST_F(OwnershipQueriesTest, TheBestCoverIsAFreeNeighbourOfTheSameOwnerWithStrictlyMore) {
    struct Case {
        const char* what;
        std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> cover;
        std::vector<Place> assigned;
        std::vector<Place> otherZone;
        Place answer;
    };
    // Asked about (1, 1), owner 0 like the whole map but for otherZone.
    const Case cases[] = {
        {"nothing better", {{{1, 1}, 5}, {{2, 2}, 5}}, {}, {}, {1, 1}},
        {"a better neighbour", {{{1, 1}, 5}, {{2, 2}, 6}}, {}, {}, {2, 2}},
        {"the best of several", {{{0, 0}, 6}, {{2, 1}, 9}, {{2, 2}, 7}}, {}, {}, {2, 1}},
        {"equal best: the first in ring order", {{{0, 2}, 8}, {{2, 0}, 8}}, {}, {}, {0, 2}},
        {"a neighbour with a group is passed over", {{{2, 2}, 9}}, {{2, 2}}, {}, {1, 1}},
        {"the cell's own groups do not count", {{{1, 1}, 3}}, {{1, 1}}, {}, {1, 1}},
        {"another owner's neighbour is passed over", {{{2, 2}, 9}, {{0, 0}, 4}}, {}, {{2, 2}}, {0, 0}},
        {"two cells away is out of reach", {{{3, 3}, 9}}, {}, {}, {1, 1}},
    };
    for (const Case& c : cases) {
        BlockGrid grid;
        grid.values = c.cover;
        ASSERT_TRUE(TheCoverMap.Allocate(grid, nullptr));
        TheCoverMap.BuildBlocks();
        map = std::make_unique<COwnershipMap>();
        Build(4);
        // The whole map goes to side 0 first, then otherZone to side 1, and the owners are
        // computed once after both.
        for (CMapCell& cell : map->cells) {
            cell.SetInfluence({cell.GetColumn(), cell.GetRow(), 1, 0});
        }
        for (const Place& place : c.otherZone) {
            map->GetCell(place.column, place.row)->SetInfluence({place.column, place.row, 1, 1});
        }
        map->RecomputeOwners();
        for (const Place& place : c.assigned) {
            Assign(place, 7);
        }
        EXPECT_EQ(map->BestCoverCell(Cell({1, 1})), Index(c.answer)) << c.what;
        // The cover map is global and would carry its scores into the next test, and the grid it
        // was filled from ends with this pass.
        TheCoverMap.Clear();
    }
}

TEST_F(OwnershipQueriesTest, WithoutACoverMapOrBeyondItEveryScoreIsNothing) {
    Build(4);
    Zone({{0, 0}}, 0);
    // No block has a score here, so no neighbour is strictly better and the cell answers for
    // itself.
    EXPECT_EQ(map->BestCoverCell(Cell({1, 1})), Index({1, 1}));
    // A map larger than the cover map under it reads no block past the cover map's edge.
    BlockGrid grid;
    grid.values = {{{3, 3}, 9}};
    ASSERT_TRUE(TheCoverMap.Allocate(grid, nullptr));
    TheCoverMap.BuildBlocks();
    map = std::make_unique<COwnershipMap>();
    Build(8);
    Zone({{0, 0}}, 0);
    // The cover map has 4 x 4 blocks. The neighbours of (5, 5) all lie outside it, so (5, 5)
    // stays; (2, 2) still reaches block (3, 3) with its score of 18.
    EXPECT_EQ(map->BestCoverCell(Cell({5, 5})), Index({5, 5}));
    EXPECT_EQ(map->BestCoverCell(Cell({2, 2})), Index({3, 3}));
    TheCoverMap.Clear();
}

TEST_F(OwnershipQueriesTest, AnAreaIsAssignedWhenItsCellOrAnOwnNeighbourTwoCellsOutHasAGroup) {
    struct Case {
        const char* what;
        Place assigned;
        std::vector<Place> otherZone;
        bool answer;
    };
    // Asked about (5, 5) of side 0's zone.
    const Case cases[] = {
        {"the cell itself", {5, 5}, {}, true},
        {"a ring neighbour", {6, 4}, {}, true},
        {"two cells out", {7, 3}, {}, true},
        {"three cells out", {8, 5}, {}, false},
        {"a neighbour of the other zone", {6, 6}, {{6, 6}}, false},
    };
    for (const Case& c : cases) {
        map = std::make_unique<COwnershipMap>();
        Build(10);
        // (8, 5) belongs to side 0 as well, so its false comes from the distance of three columns
        // and not from the owner. (6, 6) is left out because one case gives it to side 1.
        Zone({{5, 5}, {6, 4}, {7, 3}, {8, 5}}, 0);
        Zone(c.otherZone, 1);
        Assign(c.assigned, 3);
        EXPECT_EQ(map->IsAreaAssigned(Cell({5, 5})), c.answer) << c.what;
    }
}

TEST_F(OwnershipQueriesTest, DefendableLocationsAreTheSidesZoneCellsItMayScore) {
    Build(6);
    Zone({{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 0);
    Zone({{5, 5}}, 1);
    // Of side 0's four zone cells, (0, 0) has no location and (0, 2) may be scored by side 1
    // alone. (0, 1) counts although side 1 holds it: the zone matters, not the location's owner.
    // Side 1's single cell is closed to it by control 0. The answer follows map order, not the
    // order set here.
    Locate({{{0, 3}, 0, 1, 0}, {{0, 1}, 1, 1, CMapCell::kNobody}, {{0, 2}, 0, 1, 1}, {{5, 5}, 1, 1, 0}});
    EXPECT_EQ(map->DefendableLocations(0), (std::vector<std::int32_t>{Index({0, 1}), Index({0, 3})}));
    EXPECT_EQ(map->DefendableLocations(1), std::vector<std::int32_t>{});
}

TEST_F(OwnershipQueriesTest, TheQueriesNobodyCallsWalkALineDisperseAndCount) {
    Build(8);
    Zone({{3, 3}, {4, 4}, {2, 2}, {4, 2}, {2, 4}}, 0);
    using Places = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // The walk takes one cell per column and rounds the row, halves upward: 0, 0.5, 1, 1.5, 2
    // become 0, 1, 1, 2, 2. With equal columns only the start is left, columns past the map's edge
    // are dropped, and an end column before the start gives an empty list.
    EXPECT_EQ(PlacesOf(map->CellsAlongLine(0, 0, 4, 2)), (Places{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
    EXPECT_EQ(PlacesOf(map->CellsAlongLine(2, 5, 2, 0)), (Places{{2, 5}}));
    EXPECT_EQ(PlacesOf(map->CellsAlongLine(0, 0, 12, 0)).back(), (std::pair<std::int32_t, std::int32_t>{7, 0}));
    EXPECT_TRUE(map->CellsAlongLine(3, 0, 2, 0).empty());

    EXPECT_EQ(map->PickDispersedCell(Cell({3, 3})).GetColumn(), 3) << "no neighbour busy: the cell itself";
    Assign({2, 2}, 1);
    // Ring neighbours of side 0's zone in ring order: (2, 2) busy, (2, 4) at 2.0 from it, then (4, 2) and (4, 4).
    const CMapCell dispersed = map->PickDispersedCell(Cell({3, 3}));
    // (4, 4) is 2.83 away from the busy cell, so the answer is not simply the farthest free
    // neighbour.
    EXPECT_EQ(std::make_pair(dispersed.GetColumn(), dispersed.GetRow()), std::make_pair(2, 4));

    // Four of the eight ring cells belong to side 0 and four to nobody. The count has to exceed
    // the number given, so 3 passes and 4 fails.
    const std::vector<CMapCell> ring = map->GetNeighbourCells(3, 3);
    EXPECT_TRUE(map->CountOwnedBy(ring, 0, 3));
    EXPECT_FALSE(map->CountOwnedBy(ring, 0, 4));
    EXPECT_TRUE(map->CountOwnedBy(ring, CMapCell::kNobody, 3));
}

TEST_F(OwnershipQueriesTest, AMapWithoutCellsAnswersEmptyListsAndMinusOne) {
    // Build() is not called in this test, so the map has no cell to hand out and one is made by
    // hand.
    CMapCell somewhere;
    somewhere.SetPosition(2, 3);
    EXPECT_EQ(map->FindTargetCell(0, {5.0f, 0.0f, 5.0f}), -1);
    EXPECT_TRUE(map->claimedTargets.empty());
    EXPECT_TRUE(map->DefendableLocations(0).empty());
    EXPECT_TRUE(map->ClosestOpposingCells().empty());
    EXPECT_EQ(map->BestCoverCell(somewhere), -1);
    EXPECT_FALSE(map->IsAreaAssigned(somewhere));
    EXPECT_TRUE(map->CellsAlongLine(0, 0, 3, 3).empty());
    // This call and the next work on what they are given: the cell itself comes back, and the
    // one-entry list keeps its entry.
    EXPECT_EQ(map->PickDispersedCell(somewhere), somewhere);
    EXPECT_EQ(map->SortByDistance({somewhere}, somewhere).size(), 1u);
}

TEST_F(OwnershipQueriesTest, ACellsCentreIsHalfItsWholeSpanFromTheLowerCornerAndGroupsLeaveIt) {
    struct Case {
        float lower, upper, centre;
    };
    // The span loses its sign and fraction and is then halved as a whole number: 9.6 becomes 9 and
    // then 4. Corners of 10 and 0.5 differ by 9.5, which gives 4 again, added to the lower
    // corner's 10.
    const Case cases[] = {{0.0f, 9.6f, 4.0f}, {20.5f, 30.5f, 25.5f}, {10.0f, 0.5f, 14.0f}, {3.0f, 3.0f, 3.0f}};
    for (const Case& c : cases) {
        CMapCell cell;
        cell.cornerMin = {c.lower, 0.0f, c.lower};
        cell.cornerMax = {c.upper, 0.0f, c.upper};
        const engine::Vector3 centre = cell.GetCentre();
        EXPECT_EQ(centre.x, c.centre) << c.lower << " " << c.upper;
        EXPECT_EQ(centre.z, c.centre) << c.lower << " " << c.upper;
    }
    CMapCell cell;
    cell.assignedGroups = {3, 5, 3, 7};
    // Both entries of 3 go and the remaining groups keep their order; a group that is not in the
    // list changes nothing.
    cell.RemoveAssignedGroup(3);
    EXPECT_EQ(cell.assignedGroups, (std::vector<std::int32_t>{5, 7}));
    cell.RemoveAssignedGroup(9);
    EXPECT_EQ(cell.assignedGroups, (std::vector<std::int32_t>{5, 7}));
}

} // namespace
} // namespace RVI
