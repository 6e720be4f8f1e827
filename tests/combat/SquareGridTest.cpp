/*
 * Checks the danger values and owners that a battlefield keeps per square of 4 x 4 cells, and the
 * averages that blocks of 3 x 3 squares take from them. A square holds current values that rise
 * with impacts and losses, and floors that losses raise and that decay stops at. Ownership is
 * worked out apart from this, from the occupancy map and the unit list together, so those tests
 * fill both. The tests share a small harness that builds an open map, its squares and its blocks
 * from one side length in cells.
 */
#include "combat/SquareGrid.h"
#include "tests/combat/GridFixture.h"
#include "util/GameClock.h"

#include <gtest/gtest.h>

namespace combat::test {
namespace {

// Time stands still until a test moves now, so the decay interval can be hit to the millisecond.
class ManualClock : public QN_Util::GameClock {
public:
    std::int32_t GameClockMilliseconds() const override { return now; }
    std::int32_t now = 1000;
};

// The side is given in cells and divided down: 24 cells make 24 / 4 = 6 squares and 24 / 12 = 2
// blocks a side. Cells left over at the far edge belong to no square.
struct Squares {
    explicit Squares(std::int32_t cells) : map(OpenMap(cells)) { grid.build(cells, cells, blocks); }
    GridFixture map;
    square_grid grid;
    block_grid blocks;
};

TEST(SquareGrid, CellsBeyondTheSquaresChargeNoSquare) {
    Squares s(42); // 10 x 10 squares; the last two cell lines belong to none
    const std::int32_t last = s.map.Index(41, 3);
    EXPECT_EQ(s.grid.square_containing(last, 42), square_grid::kNoSquare);
    // The fallback 0 looks the same as a real square 0, so code that charges a square has to ask
    // square_containing first.
    EXPECT_EQ(s.grid.square_of_cell(last, 42), 0);
    // 9 / 4 = 2 and 13 / 4 = 3, so the square is 2 * 10 + 3 = 23.
    EXPECT_EQ(s.grid.square_of_cell(s.map.Index(9, 13), 42), 23);
    // 13 / 12 = 1 and 25 / 12 = 2 with 42 / 12 = 3 blocks a row, so the block is 1 * 3 + 2 = 5.
    EXPECT_EQ(s.blocks.block_of_cell(s.map.Index(13, 25), 42), 5);
    EXPECT_EQ(s.blocks.block_of_cell(s.map.Index(40, 0), 42), 0);

    GridUnit fallen = Infantry(0, last);
    s.grid.record_casualty(fallen, 42);
    s.grid.record_vehicle_loss(last, 1, 42);
    const engine::Vector3 beyond = s.map.Centre(41, 0);
    EXPECT_TRUE(s.grid.raise_danger(s.map.grid, &beyond, 500, 0));
    // Square 0 is where a charge would land if the losses or the impact above had used the
    // fallback of square_of_cell.
    EXPECT_EQ(s.grid.square(0).current, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(s.grid.square(0).floor, (std::array<std::int32_t, 4>{}));
    EXPECT_FALSE(s.grid.raise_danger(s.map.grid, nullptr, 500, 0));
}

TEST(SquareGrid, DangerRisesByDistanceFromTheImpact) {
    Squares s(40);
    const engine::Vector3 centre = s.map.Centre(20, 20); // square (5, 5)
    s.grid.raise_danger(s.map.grid, &centre, 320, 15);   // r 2, k 20
    struct Case {
        std::int32_t row, col, expected;
    };
    // The rise is k * (r + 1 - d), where d is the larger of the row and column distances: (4, 6)
    // lies diagonally at d 1 and gets 20 * 2 = 40, while (8, 5) at d 3 is out of reach.
    for (const Case& c : {Case{5, 5, 60}, Case{4, 6, 40}, Case{7, 3, 20}, Case{8, 5, 0}, Case{5, 2, 0}}) {
        EXPECT_EQ(s.grid.square(c.row * 10 + c.col).current[3], c.expected) << c.row << "," << c.col;
    }
    s.grid.raise_danger(s.map.grid, &centre, 500, 4); // r 0: the square alone
    s.grid.raise_danger(s.map.grid, &centre, 500, 4);
    // A rise closes a share of the gap to 1000 instead of adding up. The first impact left 60, so
    // the gap of 940 is halved to 470 and then 235, which gives 765.
    EXPECT_EQ(s.grid.square(55).current[0], 1000 - 940 * 500 / 1000 * 500 / 1000);
    const engine::Vector3 corner = s.map.Centre(0, 0);
    EXPECT_TRUE(s.grid.raise_danger(s.map.grid, &corner, 320, 15)) << "clipped at the corner";
    EXPECT_EQ(s.grid.square(0).current[1], 60);
}

TEST(SquareGrid, LossesRaiseFloorsAndCurrentValues) {
    Squares s(40);
    GridUnit shaken = Infantry(1, s.map.Index(5, 5));
    // At this morale level a casualty counts half: 50 and 100 where the steady man below brings
    // 100 and 200.
    shaken.moraleLevel = 3;
    s.grid.record_casualty(shaken, 40);
    EXPECT_EQ(s.grid.square(11).floor[1], 50);
    EXPECT_EQ(s.grid.square(11).current[1], 100);
    GridUnit steady = Infantry(0, s.map.Index(5, 5));
    s.grid.record_casualty(steady, 40);
    EXPECT_EQ(s.grid.square(11).floor[0], 100);
    EXPECT_EQ(s.grid.square(11).current[0], 200);
    GridUnit rider = steady;
    rider.riding = true;
    s.grid.record_casualty(rider, 40);
    s.grid.record_casualty(Vehicle(0, s.map.Index(5, 5)), 40);
    EXPECT_EQ(s.grid.square(11).floor[0], 100) << "riders and vehicles are not counted";

    // A vehicle loss closes 200 per mille of the floor's gap to 1000 and 400 of the current
    // value's. The fourth floor would be 590 but is capped at 500; the fourth current value is
    // 1000 - 216 * 600 / 1000 = 871.
    const std::int32_t floors[] = {200, 360, 488, 500};
    const std::int32_t currents[] = {400, 640, 784, 871};
    for (std::size_t i = 0; i < 4; ++i) {
        s.grid.record_vehicle_loss(s.map.Index(5, 5), 2, 40);
        EXPECT_EQ(s.grid.square(11).floor[2], floors[i]) << i;
        EXPECT_EQ(s.grid.square(11).current[2], currents[i]) << i;
    }
}

TEST(SquareGrid, DecayReachesTheFloorOnTheGameClock) {
    ManualClock clock;
    const QN_Util::ScopedInstall useClock(QN_Util::gameClock, static_cast<const QN_Util::GameClock&>(clock));
    Squares s(24);
    s.grid.decayTimer.Reset();
    // Decay takes a quarter of the distance to the floor, 1000 - 900 / 4 = 775. The second value
    // starts below its floor and is lifted to it, the third is already there.
    s.grid.square(0).current = {1000, 3, 5, 100};
    s.grid.square(0).floor = {100, 4, 5, 0};
    s.grid.decay(s.blocks);
    EXPECT_EQ(s.grid.square(0).current, (std::array<std::int32_t, 4>{775, 4, 5, 75})) << "at once the first time";
    clock.now += 9999;
    s.grid.decay(s.blocks);
    EXPECT_EQ(s.grid.square(0).current[0], 775);
    std::int32_t decays = 0;
    // The bound of 100 ends the loop should the value stall short of its floor, as a quarter of a
    // small distance rounds to nothing.
    while (s.grid.square(0).current[0] != 100 && decays < 100) {
        clock.now += 10000;
        s.grid.decay(s.blocks);
        ++decays;
        EXPECT_GE(s.grid.square(0).current[0], 100);
    }
    EXPECT_EQ(s.grid.square(0).current[0], 100);
    EXPECT_EQ(s.grid.square(0).current[3], 0);
}

TEST(BlockGrid, AveragesNineSquaresWithinTheirRanges) {
    Squares s(24);                     // 6 x 6 squares, 2 x 2 blocks
    s.grid.square(7).current[0] = 900; // square (1, 1), the first block's centre
    s.grid.square(7).floor[0] = 90;
    s.grid.square(0).floor[1] = 900;   // one high floor among nine
    s.grid.square(21).floor[2] = -900; // below 0 is raised
    s.grid.square(21).current[2] = -900;
    s.blocks.update(s.grid);
    // 900 in one square and 0 in the other eight average to 100.
    EXPECT_EQ(s.blocks.blocks[0].current[0], 100);
    EXPECT_EQ(s.blocks.blocks[0].floor[0], 10);
    EXPECT_EQ(s.blocks.blocks[0].floor[1], 100);
    EXPECT_EQ(s.blocks.blocks[0].current[1], 100) << "current never below the floor";
    EXPECT_EQ(s.blocks.blocks[3].floor[2], 0);
    EXPECT_EQ(s.blocks.blocks[3].current[2], 0);
}

struct OwnerCase {
    const char* name;
    std::vector<std::pair<GridUnit, std::int32_t>> units; // unit and its occupied cell (x * 40 + z)
    std::int32_t owner;
};

TEST(SquareGrid, OwnersComeFromTheUnitsStandingThere) {
    auto tankAtCorner = Vehicle(0, 0);
    std::vector<std::pair<GridUnit, std::int32_t>> tankAndEight{{tankAtCorner, 0}};
    std::vector<std::pair<GridUnit, std::int32_t>> tankAndNine{{tankAtCorner, 0}};
    // These cells lie in square 0, whose cells run over x 0 to 3 and z 0 to 3, and none is the
    // tank's cell 0.
    const std::int32_t free[] = {2, 3, 42, 43, 80, 81, 82, 83, 120};
    for (std::size_t i = 0; i < 9; ++i) {
        if (i < 8) {
            tankAndEight.push_back({Infantry(1, free[i]), free[i]});
        }
        tankAndNine.push_back({Infantry(1, free[i]), free[i]});
    }
    GridUnit outOfAction = Infantry(0, 1);
    outOfAction.outOfAction = true;
    GridUnit dead = Infantry(0, 1);
    dead.lifeState = 3;
    GridUnit crewedGun = Vehicle(1, 41, kGun);
    crewedGun.lifeState = 0;
    // In the tie, cell 2 is scanned before cell 41, so side 1 wins by position and not by its
    // number.
    const OwnerCase cases[] = {
        {"nobody: the owner stays", {}, SquareRecord::kNobody},
        {"one side", {{Infantry(1, 41), 41}}, 1},
        {"a tie goes to the side scanned first", {{Infantry(1, 2), 2}, {Infantry(0, 41), 41}}, 1},
        {"a tank holds against eight", tankAndEight, 0},
        {"nine take it", tankAndNine, 1},
        {"out of action does not count", {{outOfAction, 1}}, SquareRecord::kNobody},
        {"the dead do not count", {{dead, 1}}, SquareRecord::kNobody},
        {"a gun counts through its crew", {{crewedGun, 41}}, 1},
    };
    for (const OwnerCase& c : cases) {
        Squares s(40);
        ListedUnits units;
        for (const auto& [unit, cell] : c.units) {
            s.map.occupancy.SetOccupant(cell, units.Add(unit), unit);
        }
        EXPECT_EQ(s.grid.update_owner(0, s.map.occupancy, units), c.owner) << c.name;
        EXPECT_EQ(s.grid.square(0).owner, c.owner) << c.name;
    }
}

TEST(SquareGrid, DisputedSquaresBeyondAHundredWaitAPass) {
    Squares s(48); // 144 squares
    ListedUnits units;
    for (std::int32_t q = 0; q < s.grid.square_count; ++q) {
        s.grid.square(q).owner = 0;
        // One man of side 1 stands on the first cell of each square, which makes all 144 disputed.
        const std::int32_t cell = s.map.Index(q / 12 * 4, q % 12 * 4);
        s.map.occupancy.SetOccupant(cell, units.Add(Infantry(1, cell)), Infantry(1, cell));
    }
    const auto owned = [&] {
        std::int32_t count = 0;
        for (const SquareRecord& record : s.grid.squares) {
            count += record.owner == 1 ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(s.grid.update_owners_action(s.map.occupancy, units), 0);
    EXPECT_EQ(owned(), 100);
    EXPECT_EQ(s.grid.square(99).owner, 1);
    EXPECT_EQ(s.grid.square(100).owner, 0);
    s.grid.update_all_owners(s.map.occupancy, units);
    EXPECT_EQ(owned(), 144);

    s.grid.square(5).owner = SquareRecord::kNobody;
    units.units.clear();
    // The man is added to the list without SetOccupant, so the claim has to come from his own
    // cell: z 20 / 4 is square 5.
    units.Add(Infantry(0, s.map.Index(0, 20)));
    s.grid.update_all_owners(s.map.occupancy, units);
    EXPECT_EQ(s.grid.square(5).owner, 0) << "an unowned square goes to the first unit in it";
}

} // namespace
} // namespace combat::test
