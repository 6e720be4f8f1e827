#include "combat/PathSearch.h"
#include "combat/CellWord.h"
#include "tests/combat/GridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace combat::test {
namespace {

using Route = std::vector<PathPoint>;

struct RouteCase {
    const char* name;
    std::vector<std::string> map;
    PathPoint start, goal;
    Route route; // from the goal end back to the start
};

Route SearchOnce(GridFixture& f, PathPoint start, PathPoint goal, const RoutedUnit& unit = {}) {
    f.occupancy.routed = unit;
    PathSearch search;
    PathRequest request;
    EXPECT_TRUE(search.Search(request, f.occupancy, start, goal, PathSearch::kMovementBudget, SearchCalls::Single));
    EXPECT_EQ(request.pathLength, request.path.empty() ? 0 : std::ssize(request.path) - 1);
    return request.path;
}

// Each route worked by hand from the expansion order, the insertion rule and the standing estimate
// (Manhattan distance x 2.5, truncated); open ground costs a standing soldier 133 a step.
TEST(PathSearch, FollowsTheGoldenRoutes) {
    const RouteCase cases[] = {
        {"straight along a line",
         {".....", ".....", ".....", ".....", "....."},
         {0, 0},
         {0, 3},
         {{0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        // Around a wall the two diagonal cells tie at f 139; the one added later, on the x - 1 side, goes first.
        {"equal priority: the newest first",
         {".....", ".....", "...#.", ".....", "....."},
         {2, 2},
         {2, 4},
         {{2, 4}, {1, 3}, {2, 2}}},
        // A tall building's -150 base pulls the route one cell aside.
        {"the -150 base is preferred",
         {".....", "...H.", ".....", ".....", "....."},
         {0, 2},
         {4, 2},
         {{4, 2}, {3, 2}, {2, 2}, {1, 3}, {0, 2}}},
        // Walled in: of the four closest cells outside, the one closed first is the last in the closed list's walk.
        {"a closed pocket: the nearest explored cell",
         {".......", ".......", "..###..", "..#.#..", "..###..", ".......", "......."},
         {6, 3},
         {3, 3},
         {{5, 3}, {6, 3}}},
        {"a goal off the grid is clamped onto the edge",
         {".....", ".....", ".....", ".....", "....."},
         {2, 2},
         {2, 99},
         {{2, 4}, {2, 3}, {2, 2}}},
    };
    for (const RouteCase& c : cases) {
        GridFixture f(c.map);
        RoutedUnit standing;
        EXPECT_EQ(SearchOnce(f, c.start, c.goal, standing), c.route) << c.name;
    }
}

TEST(PathSearch, ReachingTheStartCellNeedsNoPath) {
    GridFixture f(OpenMap(5));
    PathSearch search;
    PathRequest request;
    request.totalExpansions = 40;
    f.occupancy.routed = {};
    EXPECT_TRUE(search.Search(request, f.occupancy, {2, 2}, {2, 2}, 10));
    EXPECT_TRUE(request.path.empty());
    EXPECT_EQ(request.totalExpansions, 0) << "the request is cleared";
    EXPECT_TRUE(search.Search(request, f.occupancy, {-3, 0}, {0, -9}, 10)) << "both clamp onto one cell";
    EXPECT_TRUE(request.path.empty());
}

TEST(PathSearch, TrackedVehiclesGoAroundOtherUnits) {
    GridFixture f(OpenMap(9));
    ListedUnits units;
    const GridUnit rifleman = Infantry(1, f.Index(4, 5));
    f.occupancy.SetOccupant(f.Index(4, 5), units.Add(rifleman), rifleman);
    f.occupancy.occupants = &units;
    RoutedUnit tank;
    tank.kind = kTrackedVehicle;
    const Route around = SearchOnce(f, {1, 4}, {7, 4}, tank);
    ASSERT_FALSE(around.empty());
    EXPECT_EQ(around.front(), (PathPoint{7, 4}));
    for (const PathPoint& p : around) {
        EXPECT_FALSE(std::abs(p.x - 4) <= 1 && std::abs(p.z - 5) <= 1) << p.x << "," << p.z;
    }
    // Marked as near a large obstacle, the cell no longer pushes the route aside.
    f.grid.word(f.Index(4, 5)) |= cell_word::kNearObstacle;
    const Route straight = SearchOnce(f, {1, 4}, {7, 4}, tank);
    EXPECT_EQ(std::ssize(straight), 7);
    for (const PathPoint& p : straight) {
        EXPECT_EQ(p.z, 4);
    }
}

TEST(PathSearch, AResumableSearchGoesOnWhereItStopped) {
    auto map = OpenMap(12);
    for (std::int32_t x = 0; x < 10; ++x) {
        map[static_cast<std::size_t>(x)][6] = '#';
    }
    GridFixture f(map);
    const Route whole = SearchOnce(f, {1, 1}, {1, 10});
    ASSERT_FALSE(whole.empty());

    PathSearch search;
    PathRequest request;
    std::int32_t calls = 1;
    while (!search.Search(request, f.occupancy, {1, 1}, {1, 10}, 5)) {
        EXPECT_TRUE(request.path.empty());
        ++calls;
        ASSERT_LT(calls, 1000);
    }
    EXPECT_GT(calls, 2);
    EXPECT_EQ(request.path, whole);
    EXPECT_GT(request.totalExpansions, 0);

    // One call that runs out of budget still moves the unit: towards the nearest cell it explored.
    PathRequest single;
    EXPECT_TRUE(search.Search(single, f.occupancy, {1, 1}, {1, 10}, 5, SearchCalls::Single));
    ASSERT_FALSE(single.path.empty());
    EXPECT_EQ(single.path.back(), (PathPoint{1, 1}));
    EXPECT_FALSE(single.searching);

    // Past 5000 expansions in earlier calls the search settles for the nearest explored cell.
    PathRequest spent;
    EXPECT_FALSE(search.Search(spent, f.occupancy, {1, 1}, {1, 10}, 3));
    spent.totalExpansions = 5001;
    EXPECT_TRUE(search.Search(spent, f.occupancy, {1, 1}, {1, 10}, 3));
    ASSERT_FALSE(spent.path.empty());
    EXPECT_NE(spent.path.front(), (PathPoint{1, 10}));
}

// A cell's step cost is worked out once a call, not once a search: a gate that opens between the calls of a
// resumable search lets the search through, though the first call found it walled.
TEST(PathSearch, EachCallOfAResumableSearchCostsTheGridAsItIsThen) {
    auto map = OpenMap(12);
    for (auto& line : map) {
        line[3] = '#';
    }
    GridFixture f(map);
    f.occupancy.routed = {};
    const PathPoint gate{1, 3};
    const PathPoint goal{1, 10};
    PathSearch search;
    PathRequest request;
    // The start's neighbours, the walled gate among them, are costed in the first call.
    EXPECT_FALSE(search.Search(request, f.occupancy, {1, 2}, goal, 1));
    f.occupancy.SetTerrain(f.Index(gate.x, gate.z), kind::kOpen);
    std::int32_t calls = 1;
    while (!search.Search(request, f.occupancy, {1, 2}, goal, 5)) {
        ++calls;
        ASSERT_LT(calls, 1000);
    }
    ASSERT_FALSE(request.path.empty());
    EXPECT_EQ(request.path.front(), goal);
    EXPECT_NE(std::ranges::find(request.path, gate), request.path.end());
}

// A search going on over a grid of another size (the next battle's map) starts over there instead of reading that
// grid's cells by the old size.
TEST(PathSearch, AResumableSearchOverAGridOfAnotherSizeStartsOver) {
    GridFixture small(OpenMap(12));
    GridFixture large(OpenMap(30));
    const Route whole = SearchOnce(large, {1, 1}, {28, 27});
    ASSERT_FALSE(whole.empty());
    PathSearch search;
    PathRequest request;
    EXPECT_FALSE(search.Search(request, small.occupancy, {1, 1}, {10, 9}, 3));
    std::int32_t calls = 1;
    while (!search.Search(request, large.occupancy, {1, 1}, {28, 27}, 5)) {
        ++calls;
        ASSERT_LT(calls, 1000);
    }
    EXPECT_EQ(request.path, whole);
}

TEST(PathSearch, ReleaseFreesAnUnfinishedSearch) {
    GridFixture f(OpenMap(12));
    f.occupancy.routed = {};
    PathSearch search;
    PathRequest first;
    ASSERT_FALSE(search.Search(first, f.occupancy, {0, 0}, {11, 11}, 2));
    search.Release(first);
    EXPECT_FALSE(first.searching);
    // Another request starts afresh while the first still believes it is searching.
    PathRequest a;
    PathRequest b;
    ASSERT_FALSE(search.Search(a, f.occupancy, {0, 0}, {11, 11}, 2));
    ASSERT_TRUE(search.Search(b, f.occupancy, {0, 0}, {0, 2}, 100));
    EXPECT_EQ(std::ssize(b.path), 3);
    EXPECT_TRUE(search.Search(a, f.occupancy, {0, 0}, {11, 11}, PathSearch::kMovementBudget));
    EXPECT_EQ(a.path.front(), (PathPoint{11, 11}));
}

class RecordedLines : public PathLines {
public:
    void RemoveAll() override { lines.clear(); }
    void AddLine(std::int32_t fromX, std::int32_t fromZ, std::int32_t toX, std::int32_t toZ) override {
        lines.push_back({fromX, fromZ, toX, toZ});
    }
    std::vector<std::array<std::int32_t, 4>> lines;
};

TEST(PathSearch, TheDisplayDrawsEachAddedNodeOnce) {
    GridFixture f(OpenMap(5));
    f.occupancy.routed = {};
    RecordedLines lines;
    lines.lines.push_back({9, 9, 9, 9});
    PathSearch search;
    search.display = &lines;
    search.drawThis = true;
    PathRequest request;
    ASSERT_TRUE(search.Search(request, f.occupancy, {2, 0}, {2, 2}, 100));
    // The start's five neighbours, then the goal from (2, 1) and its other new neighbours.
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.front(), (std::array<std::int32_t, 4>{2, 0, 3, 0}));
    EXPECT_EQ(std::ssize(lines.lines), search.debugLineCount);
}

} // namespace
} // namespace combat::test
