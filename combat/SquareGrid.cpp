/*
 * Keeps danger levels and an owner for each square of the battlefield, and a coarser layer of
 * blocks whose danger is averaged from the squares. build sizes both layers together, and the
 * other methods index by those sizes. Explosive or casualty events raise the squares' danger,
 * while decay ages it against the floors and then refreshes the blocks, so block values lag behind
 * a raise until the next decay call. Ownership takes a separate path: units found in the occupancy
 * grid are scored by side. Both layers feed the state hash.
 */
#include "combat/SquareGrid.h"

#include "combat/BattleGrid.h"
#include "combat/GridDirections.h"
#include "combat/GridRules.h"
#include "combat/OccupancyGrid.h"
#include "util/StateHash.h"

#include <algorithm>
#include <cstdlib>

namespace combat {

namespace {

// Danger runs on a scale of thousandths; a floor may fill at most half of it.
constexpr std::int32_t kMaxDanger = 1000;
constexpr std::int32_t kMaxFloor = 500;
constexpr std::int32_t kInfantryScore = 1;
constexpr std::int32_t kVehicleScore = 8;

// v moved toward 1000 by the fraction (1000 - f) / 1000; wide, for any strength.
std::int32_t Raised(std::int32_t v, std::int64_t f) {
    // f is the share of the gap to 1000 that remains: f = 1000 leaves v alone and f = 0 gives
    // 1000. For v = 200 and f = 700 the gap 800 shrinks to 560, so the result is 440.
    return static_cast<std::int32_t>(kMaxDanger - (kMaxDanger - static_cast<std::int64_t>(v)) * f / kMaxDanger);
}

// Fills rowTable with the index of each row's first record, so a lookup is rowTable[row] + col.
// count must equal cols * rows, or those lookups would leave the returned vector.
std::vector<SquareRecord> MakeRecords(std::int32_t count, std::vector<std::int32_t>& rowTable, std::int32_t cols,
                                      std::int32_t rows) {
    rowTable.resize(static_cast<std::size_t>(rows));
    for (std::int32_t r = 0; r < rows; ++r) {
        rowTable[static_cast<std::size_t>(r)] = r * cols;
    }
    return std::vector<SquareRecord>(static_cast<std::size_t>(count));
}

// The order of the fields is part of the hash: owner first, then current and floor in pairs.
void AddRecord(QN_Util::StateHasher& hasher, const SquareRecord& record) {
    hasher.AddInt32(record.owner);
    for (std::size_t i = 0; i < record.current.size(); ++i) {
        hasher.AddInt32(record.current[i]);
        hasher.AddInt32(record.floor[i]);
    }
}

} // namespace

void block_grid::build(std::int32_t squareCols, std::int32_t squareRows) {
    // Squares that do not fill a whole block at the far edges belong to no block. Negative sizes
    // become 0 here, before two of them could multiply into a positive count.
    block_cols = std::max(0, squareCols / kSquaresPerBlock);
    block_rows = std::max(0, squareRows / kSquaresPerBlock);
    block_count = block_cols * block_rows;
    blocks = MakeRecords(block_count, row_table, block_cols, block_rows);
}

void block_grid::free() {
    blocks.clear();
    row_table.clear();
    block_cols = block_rows = block_count = 0;
}

// Bad cells and cells past the last whole block give 0, which is also the index of the first
// block, so a caller cannot tell the two apart.
std::int32_t block_grid::block_of_cell(std::int32_t cell, std::int32_t gridCols) const {
    if (gridCols <= 0 || cell < 0) {
        return 0;
    }
    const std::int32_t row = cell / gridCols / kCellsPerBlock;
    const std::int32_t col = cell % gridCols / kCellsPerBlock;
    return row < block_rows && col < block_cols ? row_table[static_cast<std::size_t>(row)] + col : 0;
}

// Each block takes the mean of nine squares, the centre and its eight neighbours, separately for
// each danger entry. The owner of a block is not touched here.
void block_grid::update(const square_grid& squares) {
    for (std::int32_t row = 0; row < block_rows; ++row) {
        for (std::int32_t col = 0; col < block_cols; ++col) {
            const std::int32_t centre =
                squares.row_table[static_cast<std::size_t>(row * kSquaresPerBlock + 1)] + col * kSquaresPerBlock + 1;
            SquareRecord& block = blocks[static_cast<std::size_t>(row_table[static_cast<std::size_t>(row)] + col)];
            for (std::size_t entry = 0; entry < block.current.size(); ++entry) {
                std::int32_t currentSum = squares.square(centre).current[entry];
                std::int32_t floorSum = squares.square(centre).floor[entry];
                for (std::int32_t direction = 0; direction < 8; ++direction) {
                    const std::int32_t q = squares.neighbour(centre, direction);
                    currentSum += squares.square(q).current[entry];
                    floorSum += squares.square(q).floor[entry];
                }
                // The floor is settled first because it bounds the current value from below. Sums
                // of 4950 for floor and 3600 for current give means of 550 and 400; the floor is
                // cut to 500 and the current value is lifted to 500.
                const std::int32_t floor = std::clamp(floorSum / 9, 0, kMaxFloor);
                block.floor[entry] = floor;
                block.current[entry] = std::min(std::max(currentSum / 9, floor), kMaxDanger);
            }
        }
    }
}

void block_grid::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(block_count);
    for (const SquareRecord& block : blocks) {
        AddRecord(hasher, block);
    }
}

void square_grid::build(std::int32_t gridCols, std::int32_t gridRows, block_grid& blocks) {
    square_cols = std::max(0, gridCols / kCellsPerSquare);
    square_rows = std::max(0, gridRows / kCellsPerSquare);
    square_count = square_cols * square_rows;
    squares = MakeRecords(square_count, row_table, square_cols, square_rows);
    // A period of 0 makes the first decay call due at once; that call then sets the regular
    // period.
    decayTimer.start = 0;
    decayTimer.period = 0;
    blocks.build(square_cols, square_rows);
}

void square_grid::free() {
    squares.clear();
    row_table.clear();
    square_cols = square_rows = square_count = 0;
}

std::int32_t square_grid::neighbour(std::int32_t index, std::int32_t direction) const {
    return NeighbourIndex(index, direction, square_cols);
}

// Cuts the square ring of radius r to the grid. Both ends are inclusive, and the result is true in
// every case.
bool square_grid::area_bounds(std::int32_t row, std::int32_t col, std::int32_t r, std::int32_t& row0,
                              std::int32_t& row1, std::int32_t& col0, std::int32_t& col1) const {
    row0 = std::max(0, row - r);
    row1 = std::min(square_rows - 1, row + r);
    col0 = std::max(0, col - r);
    col1 = std::min(square_cols - 1, col + r);
    return true;
}

std::int32_t square_grid::square_containing(std::int32_t cell, std::int32_t gridCols) const {
    // The upper limit takes the cell grid to be as deep as it is wide, since only its column count
    // is passed in.
    if (gridCols <= 0 || cell < 0 || cell >= gridCols * gridCols) {
        return kNoSquare;
    }
    const std::int32_t row = cell / gridCols / kCellsPerSquare;
    const std::int32_t col = cell % gridCols / kCellsPerSquare;
    return row < square_rows && col < square_cols ? row_table[static_cast<std::size_t>(row)] + col : kNoSquare;
}

std::int32_t square_grid::square_of_cell(std::int32_t cell, std::int32_t gridCols) const {
    // For callers that need a usable index: a cell outside the squares never gives a negative one.
    return std::max(0, square_containing(cell, gridCols));
}

// Visits by occupied cell, not by unit, so a unit covering several cells is reported several
// times. The index must be a valid square, which both callers check first; that also rules out
// dividing by zero columns.
template <class Visit>
void square_grid::for_each_occupant(std::int32_t square, const OccupancyGrid& occupancy, Visit visit) const {
    // The division drops the column before the multiplication, so the square's row gives x and its
    // column gives z, the same layout square_containing reads back.
    const std::int32_t x0 = square / square_cols * kCellsPerSquare;
    const std::int32_t z0 = square % square_cols * kCellsPerSquare;
    for (std::int32_t x = x0; x < x0 + kCellsPerSquare; ++x) {
        for (std::int32_t z = z0; z < z0 + kCellsPerSquare; ++z) {
            if (!occupancy.Inside(x, z)) {
                continue;
            }
            const SoldierIndex occupant = occupancy.Cell(occupancy.IndexOf(x, z)).occupant;
            if (occupant != kNoSoldier) {
                visit(occupant);
            }
        }
    }
}

// Decides one square from the units standing in it now. With one side present that side takes it,
// with both the scores decide, and with neither the last owner stays.
std::int32_t square_grid::update_owner(std::int32_t square, const OccupancyGrid& occupancy, const GridUnits& units) {
    if (square < 0 || square >= square_count) {
        return SquareRecord::kNobody;
    }
    std::array<bool, 2> present{};
    std::int32_t result = squares[static_cast<std::size_t>(square)].owner;
    for_each_occupant(square, occupancy, [&](SoldierIndex occupant) {
        const GridUnit* unit = units.Unit(occupant);
        if (unit == nullptr || unit->outOfAction || unit->outOfActionSecond || unit->side < 0 || unit->side > 1) {
            return;
        }
        // A vehicle or gun that is not alive itself still holds ground while its crew lives.
        if (unit->Alive() || (IsVehicleOrGun(unit->kind) && GridUnit::Living(unit->crewLifeState))) {
            present[static_cast<std::size_t>(unit->side)] = true;
        }
    });
    if (present[0] && present[1]) {
        result = contest_owner(square, occupancy, units);
    } else if (present[0] || present[1]) {
        result = present[0] ? 0 : 1;
    }
    // A result of 2 is returned to the caller but not stored, so the record keeps its previous
    // owner.
    if (result != 2) {
        squares[static_cast<std::size_t>(square)].owner = static_cast<std::int8_t>(result);
    }
    return result;
}

// Adds up a score per side, 8 for a vehicle or gun and 1 for anyone else, and returns the
// strongest side without storing it. With nobody to score, the present owner is returned.
std::int32_t square_grid::contest_owner(std::int32_t square, const OccupancyGrid& occupancy,
                                        const GridUnits& units) const {
    if (square < 0 || square >= square_count) {
        return SquareRecord::kNobody;
    }
    // A vehicle covers several cells: each unit counts once.
    std::vector<SoldierIndex> seen;
    std::vector<std::int32_t> sides;
    std::vector<std::int32_t> scores;
    for_each_occupant(square, occupancy, [&](SoldierIndex occupant) {
        const GridUnit* unit = units.Unit(occupant);
        if (unit == nullptr || !unit->Alive() || unit->outOfAction || unit->outOfActionSecond ||
            std::ranges::find(seen, occupant) != seen.end()) {
            return;
        }
        seen.push_back(occupant);
        const auto place = std::ranges::find(sides, unit->side);
        // Taken before the push, so for a new side it equals the old size, which is the index the
        // new entry gets.
        const auto slot = static_cast<std::size_t>(place - sides.begin());
        if (place == sides.end()) {
            sides.push_back(unit->side);
            scores.push_back(0);
        }
        scores[slot] += IsVehicleOrGun(unit->kind) ? kVehicleScore : kInfantryScore;
    });
    if (sides.empty()) {
        return squares[static_cast<std::size_t>(square)].owner;
    }
    std::size_t best = 0;
    std::int32_t total = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        total += scores[i];
        // The strict comparison leaves a tie with the side met first in the cell scan.
        if (scores[i] > scores[best]) {
            best = i;
        }
    }
    // Contested means the best side holds less than half the total, which takes at least three
    // sides. Scores 3, 3 and 2 total 8, above 6, so they are contested; 8 against 1 totals 9,
    // below 16, so the 8 wins.
    return total > 2 * scores[best] ? SquareRecord::kContested : sides[best];
}

// Works in two passes. The first, in list order, gives unowned squares to the first unit found
// there and queues squares holding a unit of another side; the second settles each queued square
// once by score.
void square_grid::update_all_owners(const OccupancyGrid& occupancy, const GridUnits& units) {
    std::vector<std::int32_t> recheck;
    const std::int32_t count = units.Count();
    for (std::int32_t position = 0; position < count; ++position) {
        const GridUnit* unit = units.Unit(units.InListOrder(position));
        if (unit == nullptr || !(unit->Alive() || IsVehicleOrGun(unit->kind))) {
            continue;
        }
        const std::int32_t q = square_containing(unit->cell, occupancy.Cols());
        if (q == kNoSquare) {
            continue;
        }
        SquareRecord& record = squares[static_cast<std::size_t>(q)];
        if (record.owner == SquareRecord::kNobody) {
            // Written at once, so a later unit of another side in the same square sees an owner
            // and queues it.
            record.owner = static_cast<std::int8_t>(unit->side);
        } else if (record.owner != unit->side && std::ranges::find(recheck, q) == recheck.end() &&
                   std::ssize(recheck) < kMaxRecheck) {
            recheck.push_back(q);
        }
    }
    for (const std::int32_t q : recheck) {
        squares[static_cast<std::size_t>(q)].owner = static_cast<std::int8_t>(contest_owner(q, occupancy, units));
    }
}

std::int32_t square_grid::update_owners_action(const OccupancyGrid& occupancy, const GridUnits& units) {
    update_all_owners(occupancy, units);
    return 0;
}

bool square_grid::raise_danger(const battle_grid& grid, const engine::Vector3* point, std::int32_t strength,
                               std::int32_t radius) {
    // False is kept for a missing point; an unbuilt grid or a point outside the squares returns
    // true with nothing changed.
    if (point == nullptr) {
        return false;
    }
    if (!grid.built()) {
        return true;
    }
    const std::int32_t s = square_containing(grid.clamped_cell(*point), grid.cols);
    if (s == kNoSquare) {
        return true;
    }
    // Rounds the radius to tens, giving the reach in squares: 4 gives 0, so just the struck
    // square, and 20 gives 2.
    const std::int32_t r = (radius + 5) / 10;
    if (r == 0) {
        for (std::int32_t& v : squares[static_cast<std::size_t>(s)].current) {
            v = Raised(v, kMaxDanger - static_cast<std::int64_t>(strength));
        }
        return true;
    }
    // The strength of one step, which is 0 when the strength is below radius + 1, and then nothing
    // rises. Strength 500 and radius 20 give 500 / 21 = 23.
    const std::int64_t k = strength / (radius + 1);
    const std::int32_t row = s / square_cols;
    const std::int32_t col = s % square_cols;
    std::int32_t row0 = 0, row1 = 0, col0 = 0, col1 = 0;
    area_bounds(row, col, r, row0, row1, col0, col1);
    for (std::int32_t qr = row0; qr <= row1; ++qr) {
        for (std::int32_t qc = col0; qc <= col1; ++qc) {
            // Distance counts a diagonal step as one, so the effect spreads in square rings. With
            // r = 2 and k = 23 the centre gets f = 931 and the outer ring 977, which lifts a
            // danger of 0 to 69 and 23.
            const std::int32_t d = std::max(std::abs(qr - row), std::abs(qc - col));
            const std::int64_t f = kMaxDanger - (r - d + 1) * k;
            for (std::int32_t& v :
                 squares[static_cast<std::size_t>(row_table[static_cast<std::size_t>(qr)] + qc)].current) {
                v = Raised(v, f);
            }
        }
    }
    return true;
}

// Raises one side's danger where a soldier on foot fell; vehicles, guns and riders are left out
// here.
void square_grid::record_casualty(const GridUnit& soldier, std::int32_t gridCols) {
    if (IsVehicleOrGun(soldier.kind) || soldier.riding || soldier.side < 0 || soldier.side > 3) {
        return;
    }
    const std::int32_t q = square_containing(soldier.cell, gridCols);
    if (q == kNoSquare) {
        return;
    }
    const std::int32_t e = soldier.moraleLevel < 5 ? 50 : 100;
    SquareRecord& record = squares[static_cast<std::size_t>(q)];
    std::int32_t& floor = record.floor[static_cast<std::size_t>(soldier.side)];
    std::int32_t& current = record.current[static_cast<std::size_t>(soldier.side)];
    // The floor closes e thousandths of its gap to 1000, and the current value twice that share.
    // With e = 100 and both at 200, the floor becomes 280 and the current value 360.
    floor = std::min(kMaxFloor, kMaxDanger - (kMaxDanger - e) * (kMaxDanger - floor) / kMaxDanger);
    current = std::min(kMaxDanger, kMaxDanger + (current - kMaxDanger) * (kMaxFloor - e) * 2 / kMaxDanger);
}

void square_grid::record_vehicle_loss(std::int32_t vehicleCell, std::int32_t entry, std::int32_t gridCols) {
    const std::int32_t q = square_containing(vehicleCell, gridCols);
    if (q == kNoSquare || entry < 0 || entry > 3) {
        return;
    }
    SquareRecord& record = squares[static_cast<std::size_t>(q)];
    std::int32_t& floor = record.floor[static_cast<std::size_t>(entry)];
    std::int32_t& current = record.current[static_cast<std::size_t>(entry)];
    // The gap to 1000 shrinks by a fifth for the floor and two fifths for the current value. A
    // floor of 400 would reach 520 and is cut to 500; a current value of 300 becomes 580.
    floor = std::min(kMaxFloor, kMaxDanger + (floor - kMaxDanger) * 800 / kMaxDanger);
    current = std::min(kMaxDanger, kMaxDanger + (current - kMaxDanger) * 600 / kMaxDanger);
}

void square_grid::decay(block_grid& blocks) {
    if (decayTimer.GetElapsed() >= decayTimer.period) {
        for (SquareRecord& record : squares) {
            for (std::size_t entry = 0; entry < record.current.size(); ++entry) {
                record.current[entry] = DecayedDanger(record.current[entry], record.floor[entry]);
            }
        }
        decayTimer.period = kDecayPeriodMs;
        decayTimer.Reset();
    }
    // Runs on every call, due or not, so that danger raised since the last call reaches the
    // blocks; it comes after the ageing so they average the new values.
    blocks.update(*this);
}

void square_grid::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(square_count);
    for (const SquareRecord& record : squares) {
        AddRecord(hasher, record);
    }
    // The timer decides when the squares next change, so it belongs to the state as much as they
    // do.
    hasher.AddInt32(decayTimer.start);
    hasher.AddUInt32(decayTimer.period);
}

} // namespace combat
