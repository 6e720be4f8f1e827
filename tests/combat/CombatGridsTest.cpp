/*
 * Sets up CombatGrids from a terrain map and checks that they serve as Ground() and feed the state
 * digest until TearDown. A refused map must leave neither grids nor digest share. The last test
 * plays one fixed series of grid events on fresh grids, taking a digest after each step, so that
 * two plays can be compared step by step.
 */
#include "combat/CombatGrids.h"
#include "tests/combat/GridFixture.h"

#include <gtest/gtest.h>

namespace combat::test {
namespace {

TEST(CombatGrids, StandInForTheGroundAndTheDigestWhileTheyExist) {
    auto map = OpenMap(16);
    map[2][3] = 'H';
    GridFixture f(map);
    f.terrain.GetCell(2, 3)->bytes[0] = kind::kHall;
    CombatGrids grids;
    grids.cells.elements = &FixtureElements();
    std::string message;
    ASSERT_TRUE(grids.SetUp(f.terrain, nullptr, message)) << message;
    EXPECT_EQ(&Ground(), static_cast<GroundCells*>(&grids));
    EXPECT_EQ(Ground().ElementTypeAt(6.0f, 8.0f), kind::kHall);
    // Only just off the map: truncated towards zero, -0.1 / 2.5 would give row 0 and a valid cell.
    EXPECT_EQ(Ground().ElementTypeAt(-0.1f, 8.0f), GroundCells::kOutside);
    EXPECT_EQ(grids.squares.square_count, 16);
    EXPECT_EQ(grids.blocks.block_count, 1);

    const std::uint64_t before = QN_Util::ComputeStateHash();
    grids.occupancy.SetOccupant(17, 3, Infantry(0, 17));
    const std::uint64_t occupied = QN_Util::ComputeStateHash();
    EXPECT_NE(before, occupied);
    grids.squares.square(2).current[1] = 5;
    // Compared with the digest taken after the occupant was set, so the difference can come only
    // from the square's changed value.
    EXPECT_NE(QN_Util::ComputeStateHash(), occupied);

    grids.TearDown();
    EXPECT_NE(&Ground(), static_cast<GroundCells*>(&grids));
    // A share left installed would have later digests read grids that no longer exist.
    EXPECT_EQ(QN_Util::InstalledStateHashShares()[static_cast<std::size_t>(QN_Util::StateHashSlot::Combat)], nullptr);
}

TEST(CombatGrids, RefuseANonSquareMapAndLeaveNothing) {
    TerrainLogicGrid map;
    map.Allocate(16, 12, {0.0f, 0.0f, 0.0f});
    CombatGrids grids;
    std::string message;
    EXPECT_FALSE(grids.SetUp(map, nullptr, message));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(grids.Exists());
    // Both calls must be harmless on grids that were never built, since nothing here checks
    // Exists() for them.
    grids.DecayGrid();
    grids.MarkAllOccupancy();
    EXPECT_EQ(QN_Util::InstalledStateHashShares()[static_cast<std::size_t>(QN_Util::StateHashSlot::Combat)], nullptr);
}

} // namespace
} // namespace combat::test

namespace combat::test {
namespace {

// One battle's grid events applied to fresh grids: every step's digest.
std::vector<std::uint64_t> PlayedDigests(std::int32_t variant) {
    auto map = OpenMap(24);
    map[5][5] = 'M';
    map[10][3] = 'O';
    GridFixture f(map);
    CombatGrids grids;
    grids.cells.elements = &FixtureElements();
    ListedUnits units;
    units.Add(Infantry(0, f.Index(2, 2)));
    units.Add(Vehicle(1, f.Index(20, 20)));
    grids.units = &units;
    std::string message;
    EXPECT_TRUE(grids.SetUp(f.terrain, nullptr, message));
    std::vector<std::uint64_t> digests;
    // Called six times, so index 0 is the digest after the first occupancy marking and index 5 the
    // one after the path search.
    const auto step = [&] { digests.push_back(QN_Util::ComputeStateHash()); };
    grids.MarkAllOccupancy();
    step();
    // The one place where variant counts: 0 passes 10 and 5 passes 15. Digests from index 1 on may
    // differ between variants, while index 0 is taken too early to.
    grids.cells.mark_area(f.Centre(8, 8), 10 + variant);
    step();
    grids.cells.set_area_flag(f.Centre(15, 4), 6.0f, true);
    step();
    grids.cells.blast_cell_at(5, 5);
    step();
    const engine::Vector3 impact = f.Centre(12, 12);
    grids.squares.raise_danger(grids.cells, &impact, 400, 20);
    grids.DecayGrid();
    step();
    grids.occupancy.routed = {};
    PathRequest request;
    grids.paths.Search(request, grids.occupancy, {2, 2}, {22, 21}, PathSearch::kMovementBudget, SearchCalls::Single);
    units.units[0]->moving = true;
    // Needs a found path, as front() on an empty one is undefined. The search starts at (2, 2),
    // where unit 0 stands, and the second marking then sees that unit as moving.
    units.units[0]->moveTargetCell = f.Index(request.path.front().x, request.path.front().z);
    grids.MarkAllOccupancy();
    step();
    return digests;
}

TEST(CombatGrids, OneEventLogPlayedTwiceDigestsAlikeAtEveryStep) {
    const std::vector<std::uint64_t> first = PlayedDigests(0);
    // Each play builds its own grids and units, so equal digests also show that nothing carries
    // over from the play before.
    EXPECT_EQ(PlayedDigests(0), first);
    const std::vector<std::uint64_t> other = PlayedDigests(5);
    EXPECT_EQ(other[0], first[0]);
    EXPECT_NE(other[1], first[1]) << "a different smoke cloud shows in the digest";
}

} // namespace
} // namespace combat::test
