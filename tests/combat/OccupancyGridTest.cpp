/*
 * Checks the grid that tells route searches where units stand, where they are headed and what a
 * step costs. Marks live in two places that have to agree: bits in each cell's word, and a record
 * per cell with occupant, flags and side. The first tests set and clear marks and compare both,
 * the middle ones rebuild them from a unit list and check the flags derived from terrain, and the
 * last ones set a routed unit and ask for step costs. Each fixture starts from a fresh text map,
 * so marks do not carry over between cases.
 */
#include "combat/CellWord.h"
#include "tests/combat/GridFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace combat::test {
namespace {

// Returns the index of each cell whose word has the bit. Comparing whole sets catches stray marks
// as well as missing ones.
std::set<std::int32_t> CellsWith(const GridFixture& f, std::uint32_t bit) {
    std::set<std::int32_t> cells;
    for (std::int32_t i = 0; i < f.grid.cell_count; ++i) {
        if ((f.grid.word(i) & bit) != 0) {
            cells.insert(i);
        }
    }
    return cells;
}

// A vehicle covers the 3 by 3 cells around its own. At (3, 0) the line z = -1 falls away and 6
// cells remain; at the corner (5, 5) only 4 do. A wrapped mark would turn up at the far end of a
// neighbouring line.
TEST(OccupancyGrid, VehicleMarksAreClippedNeverWrapped) {
    GridFixture f(OpenMap(6));
    const GridUnit tank = Vehicle(1, 0);
    f.occupancy.SetOccupant(f.Index(3, 0), 4, tank);
    EXPECT_EQ(CellsWith(f, cell_word::kOccupied),
              (std::set<std::int32_t>{f.Index(2, 0), f.Index(2, 1), f.Index(3, 0), f.Index(3, 1), f.Index(4, 0),
                                      f.Index(4, 1)}));
    // MarkUnit marks where a vehicle is headed, with a bit of its own, so it does not disturb the
    // occupied cells set above.
    f.occupancy.MarkUnit(f.Index(5, 5), tank);
    EXPECT_EQ(CellsWith(f, cell_word::kVehicleBody),
              (std::set<std::int32_t>{f.Index(4, 4), f.Index(4, 5), f.Index(5, 4), f.Index(5, 5)}));
    EXPECT_EQ(f.occupancy.SideBits(f.Index(4, 4)), 1);
    f.occupancy.ClearMark(f.Index(5, 5), tank);
    EXPECT_TRUE(CellsWith(f, cell_word::kVehicleBody).empty());
    EXPECT_EQ(f.occupancy.SideBits(f.Index(4, 4)), OccupancyGrid::kNoSide);
    EXPECT_EQ(f.grid.word(f.grid.cell_count) & cell_word::kOccupied, 0u) << "nothing past the last cell";
}

// Clearing a vehicle's mark resets the side to kNoSide, but clearing an infantry mark does not, so
// for infantry the flag, not the side, tells whether a mark is there.
TEST(OccupancyGrid, InfantryMarksOneCellAndRidersNone) {
    GridFixture f(OpenMap(6));
    const GridUnit rifleman = Infantry(0, 0);
    f.occupancy.MarkUnit(f.Index(2, 2), rifleman);
    EXPECT_EQ(f.occupancy.Cell(f.Index(2, 2)).flags & OccupancyGrid::kInfantryMark, OccupancyGrid::kInfantryMark);
    EXPECT_EQ(f.occupancy.SideBits(f.Index(2, 2)), 0);
    f.occupancy.ClearMark(f.Index(2, 2), rifleman);
    EXPECT_EQ(f.occupancy.Cell(f.Index(2, 2)).flags & OccupancyGrid::kInfantryMark, 0);
    EXPECT_EQ(f.occupancy.SideBits(f.Index(2, 2)), 0) << "an infantry mark's side stays";

    GridUnit rider = rifleman;
    rider.riding = true;
    // A rider takes up no cell, so this call must leave the cell without an occupant.
    f.occupancy.SetOccupant(f.Index(3, 3), 2, rider);
    EXPECT_EQ(f.occupancy.Cell(f.Index(3, 3)).occupant, kNoSoldier);
    f.occupancy.SetOccupant(f.Index(3, 3), 2, rifleman);
    EXPECT_EQ(f.occupancy.Cell(f.Index(3, 3)).occupant, 2);
    f.occupancy.UnmarkUnit(f.Index(3, 3), 2, rifleman);
    EXPECT_EQ(f.occupancy.Cell(f.Index(3, 3)).occupant, kNoSoldier);
    EXPECT_TRUE(CellsWith(f, cell_word::kOccupied).empty());
}

// The tank's block covers x 0 to 2 and z 1 to 3, and soldier 9 then takes (2, 3) out of it.
// Unmarking from (0, 1) must clear that same block but skip cells that now name another occupant.
TEST(OccupancyGrid, UnmarkingAVehicleInTheFirstLineShiftsItsBlockInward) {
    GridFixture f(OpenMap(6));
    const GridUnit tank = Vehicle(0, 0);
    const GridUnit other = Infantry(1, 0);
    // The block was marked around cell cols + 2, where a vehicle in the first line is taken to stand.
    f.occupancy.SetOccupant(f.Index(1, 2), 7, tank);
    f.occupancy.SetOccupant(f.Index(2, 3), 9, other);
    f.occupancy.UnmarkUnit(f.Index(0, 1), 7, tank);
    EXPECT_EQ(CellsWith(f, cell_word::kOccupied), (std::set<std::int32_t>{f.Index(2, 3)}))
        << "the other unit's cell is not this vehicle's";
    EXPECT_EQ(f.occupancy.Cell(f.Index(2, 3)).occupant, 9);
}

// MarkAll wipes the old marks, then goes through the list in order: the first unit on a cell keeps
// it and later ones are reported as displaced. Dead infantry and units out of action leave no
// mark, while a dead vehicle does.
TEST(OccupancyGrid, MarkAllRebuildsFromTheLivingUnits) {
    GridFixture f(OpenMap(8));
    ListedUnits units;
    GridUnit mover = Infantry(0, f.Index(1, 1));
    mover.moving = true;
    mover.moveTargetCell = f.Index(5, 5);
    GridUnit late = Infantry(1, f.Index(1, 1));
    GridUnit dead = Infantry(1, f.Index(3, 3));
    dead.lifeState = 4;
    GridUnit wreck = Vehicle(1, f.Index(6, 2));
    wreck.lifeState = 4;
    GridUnit gone = Infantry(0, f.Index(4, 4));
    gone.outOfActionSecond = true;
    units.Add(mover);
    units.Add(late);
    // The empty slot still uses up index 2, so the dead man is 3 and the wreck 4.
    units.units.emplace_back(); // an empty slot
    units.Add(dead);
    units.Add(wreck);
    units.Add(gone);
    f.occupancy.SetOccupant(f.Index(0, 7), 1, late); // stale marks go
    f.occupancy.MarkUnit(f.Index(7, 7), Vehicle(0, 0));

    f.occupancy.MarkAll(units);
    EXPECT_EQ(f.occupancy.Cell(f.Index(1, 1)).occupant, 0);
    EXPECT_EQ(units.displaced, (std::vector<SoldierIndex>{1}));
    // A moving unit is marked twice: as occupant where it stands and with an infantry mark where
    // it is going.
    EXPECT_EQ(f.occupancy.Cell(f.Index(5, 5)).flags & OccupancyGrid::kInfantryMark, OccupancyGrid::kInfantryMark);
    EXPECT_EQ(f.occupancy.Cell(f.Index(6, 2)).occupant, 4) << "a wreck still stands in the way";
    EXPECT_EQ(f.occupancy.Cell(f.Index(3, 3)).occupant, kNoSoldier);
    EXPECT_EQ(f.occupancy.Cell(f.Index(4, 4)).occupant, kNoSoldier);
    EXPECT_EQ(f.occupancy.Cell(f.Index(0, 7)).occupant, kNoSoldier);
    EXPECT_TRUE(CellsWith(f, cell_word::kVehicleBody).empty());
    // One cell for the mover and nine for the wreck, whose block around (6, 2) lies wholly inside
    // the map.
    EXPECT_EQ(CellsWith(f, cell_word::kOccupied).size(), 10u);
}

// A vehicle needs the cells around its centre too, so the low five flag bits are set on cells at
// the edge and on those touching rubble, even diagonally. Cell (2, 2) is two away from the rubble
// at (4, 4) and stays clear.
TEST(OccupancyGrid, VehicleFlagsMarkWhereNoBodyFits) {
    auto map = OpenMap(8);
    map[4][4] = 'o';
    GridFixture f(map);
    EXPECT_EQ(f.occupancy.Cell(f.Index(0, 3)).flags & 0x1F, 0x1F) << "the edge";
    EXPECT_EQ(f.occupancy.Cell(f.Index(3, 3)).flags & 0x1F, 0x1F) << "next to rubble";
    EXPECT_EQ(f.occupancy.Cell(f.Index(2, 2)).flags & 0x1F, 0);
    EXPECT_EQ(f.occupancy.SideBits(f.Index(2, 2)), OccupancyGrid::kNoSide);
    EXPECT_EQ(f.occupancy.CellOfPoint({-3.0f, 0.0f, 3.0f}), battle_grid::kNoCell);
    // Cells are 2.5 wide and the result is rounded down: 5.1 / 2.5 gives x 2 and 3.0 / 2.5 gives z
    // 1. A negative coordinate, as above, yields no cell.
    EXPECT_EQ(f.occupancy.CellOfPoint({5.1f, 0.0f, 3.0f}), f.Index(2, 1));
}

struct CostCase {
    const char* name;
    char element;
    RoutedUnit unit;
    // Bits added to the cell's word once the map is built, for states the terrain letter does not
    // give.
    std::uint32_t extraBits;
    // Expected cost of stepping onto the cell; -1 where it cannot be entered.
    std::int32_t cost;
};

RoutedUnit Foot(std::int32_t posture) {
    RoutedUnit unit;
    unit.posture = posture;
    return unit;
}

RoutedUnit Wheels(std::int32_t kind, bool ignoresCraters = false) {
    RoutedUnit unit;
    unit.kind = kind;
    unit.ignoresCraters = ignoresCraters;
    return unit;
}

// A step costs a base for the ground plus a second term, 40 + 93 = 133 for a standing man in the
// open. Craters and rough ground multiply the whole sum: 2 * (40 + 95) = 270 on foot, three times
// for riders and vehicles, once for units that ignore craters. The tall building comes to -58, so
// a negative cost does not by itself mean blocked.
TEST(OccupancyGrid, StepCostsFollowTheGroundAndTheUnit) {
    RoutedUnit exempt = Foot(2);
    exempt.ignoresCraters = true;
    RoutedUnit rider = Foot(2);
    rider.riding = true;
    const CostCase cases[] = {
        {"open, standing", '.', Foot(2), 0, 40 + 93},
        {"open, crouching", '.', Foot(1), 0, 40 + 94},
        {"open, prone", '.', Foot(0), 0, 40 + 95},
        {"mud", 'm', Foot(2), 0, 90 + 98},
        {"a wall", '#', Foot(2), 0, -1},
        {"a tall building: the -150 base", 'H', Foot(2), 0, -150 + 92},
        {"a low shed", 's', Foot(2), 0, 45 + 92},
        {"a crater doubles", 'c', Foot(2), 0, 2 * (40 + 95)},
        {"rough ground doubles", 'r', Foot(2), 0, 2 * (40 + 94)},
        {"a crater for a rider", 'c', rider, 0, 3 * (40 + 95)},
        {"a crater for a group that ignores them", 'c', exempt, 0, 40 + 95},
        {"a unit stands there", '.', Foot(2), cell_word::kOccupied, -1},
        {"a vehicle is headed there", '.', Foot(2), cell_word::kVehicleBody, -1},
        {"burning", '.', Foot(2), cell_word::kBurning, -1},
        {"occupied but near an obstacle", '.', Foot(2), cell_word::kOccupied | cell_word::kNearObstacle, 133},
        {"a gun on open ground", '.', Wheels(kGun), 0, 50 + 93},
        {"kind 2 keeps the speed value as it is", '.', Wheels(kVehicle), 0, 50 + 7},
        {"a vehicle in a crater", 'c', Wheels(kGun), 0, 3 * (60 + 95)},
        {"a vehicle exempt from craters", 'c', Wheels(kGun, true), 0, 60 + 95},
        {"rubble prices only its own cell: its neighbours keep vehicles off", 'o', Wheels(kGun), 0, 100 + 94},
    };
    for (const CostCase& c : cases) {
        auto map = OpenMap(8);
        map[3][3] = c.element;
        GridFixture f(map);
        // Added with OR, so the bits the terrain gave the cell stay in place.
        f.grid.word(f.Index(3, 3)) |= c.extraBits;
        f.occupancy.routed = c.unit;
        EXPECT_EQ(f.occupancy.StepCost(3, 3), c.cost) << c.name;
    }
}

// The routed unit's own cell (4, 4) is free in each case; what counts is who is next to it. Kind 1
// keeps away from infantry unless the cell is near an obstacle, kind 2 lets enemy infantry be but
// not friends or vehicles, and kind 3 ignores its neighbours.
TEST(OccupancyGrid, VehiclesKeepTheirDistanceFromOtherUnits) {
    struct Case {
        const char* name;
        std::int32_t kind;
        GridUnit other;
        bool destination; // the other unit's vehicle destination mark instead of its occupancy
        bool nearObstacle;
        bool passable;
    };
    const Case cases[] = {
        {"kind 1 beside infantry", kTrackedVehicle, Infantry(1, 0), false, false, false},
        {"kind 1 beside infantry near an obstacle", kTrackedVehicle, Infantry(1, 0), false, true, true},
        {"kind 2 beside enemy infantry", kVehicle, Infantry(1, 0), false, false, true},
        {"kind 2 beside friendly infantry", kVehicle, Infantry(0, 0), false, false, false},
        {"kind 2 beside an enemy vehicle", kVehicle, Vehicle(1, 0), false, false, false},
        {"kind 2 beside a vehicle's destination", kVehicle, Vehicle(1, 0), true, false, false},
        {"kind 3 needs no room", kGun, Vehicle(0, 0), false, false, true},
    };
    for (const Case& c : cases) {
        GridFixture f(OpenMap(10));
        ListedUnits units;
        // The cell stores this index and the grid looks the unit up in the list by it, so both
        // must come from the same list.
        const SoldierIndex other = units.Add(c.other);
        // The other unit's block ends one cell short of (4, 4).
        const std::int32_t at = IsVehicleOrGun(c.other.kind) ? f.Index(4, 6) : f.Index(4, 5);
        if (c.destination) {
            f.occupancy.MarkUnit(at, c.other);
        } else {
            f.occupancy.SetOccupant(at, other, c.other);
        }
        if (c.nearObstacle) {
            f.grid.word(f.Index(4, 5)) |= cell_word::kNearObstacle;
        }
        f.occupancy.occupants = &units;
        f.occupancy.routed = Wheels(c.kind);
        // Compared with kBlocked rather than tested for a sign, since passable cells can cost less
        // than zero.
        EXPECT_EQ(f.occupancy.StepCost(4, 4) != OccupancyGrid::kBlocked, c.passable) << c.name;
    }
}

} // namespace
} // namespace combat::test
