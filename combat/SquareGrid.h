#pragma once

#include "combat/GridUnits.h"
#include "engine/core/math/Vector.h"
#include "util/GameTimer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QN_Util {
class StateHasher;
}

namespace combat {

class battle_grid;
class OccupancyGrid;
class square_grid;

// An owning side and per-side danger over an area of the battlefield.
struct SquareRecord {
    static constexpr std::int8_t kNobody = -1;
    static constexpr std::int8_t kContested = -2;
    std::int8_t owner = kNobody;
    // Danger 0-1000 by side entry, and the value 0-500 it decays back to.
    std::array<std::int32_t, 4> current{};
    std::array<std::int32_t, 4> floor{};
};

// 3 x 3 squares averaged; the owner stays unset.
class block_grid {
public:
    static constexpr std::int32_t kSquaresPerBlock = 3;
    static constexpr std::int32_t kCellsPerBlock = 12;

    void build(std::int32_t squareCols, std::int32_t squareRows);
    void free();
    // Block 0 for a cell outside the blocks.
    std::int32_t block_of_cell(std::int32_t cell, std::int32_t gridCols) const;
    // Each block's averages over its centre square and the eight around it.
    void update(const square_grid& squares);

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::int32_t block_cols = 0, block_rows = 0, block_count = 0;
    std::vector<SquareRecord> blocks;
    std::vector<std::int32_t> row_table;
};

// 4 x 4 cells: who holds the ground, and how dangerous it has been for each side.
class square_grid {
public:
    static constexpr std::int32_t kCellsPerSquare = 4;
    static constexpr std::int32_t kMaxRecheck = 100;
    static constexpr std::int32_t kNoSquare = -1;
    static constexpr std::uint32_t kDecayPeriodMs = 10000;

    // The squares (owner nobody, values 0), then the blocks over them; the decay timer starts run out.
    void build(std::int32_t gridCols, std::int32_t gridRows, block_grid& blocks);
    void free();

    std::int32_t neighbour(std::int32_t index, std::int32_t direction) const;
    bool area_bounds(std::int32_t row, std::int32_t col, std::int32_t r, std::int32_t& row0, std::int32_t& row1,
                     std::int32_t& col0, std::int32_t& col1) const;
    // Square 0 for a cell outside the squares, as the owner lookups expect.
    std::int32_t square_of_cell(std::int32_t cell, std::int32_t gridCols) const;
    // kNoSquare outside: nothing outside the squares is charged to any of them.
    std::int32_t square_containing(std::int32_t cell, std::int32_t gridCols) const;

    // The owners from the units standing on the square's cells.
    std::int32_t update_owner(std::int32_t square, const OccupancyGrid& occupancy, const GridUnits& units);
    std::int32_t contest_owner(std::int32_t square, const OccupancyGrid& occupancy, const GridUnits& units) const;
    // The timed pass: squares whose owner a unit disputes are settled by contest_owner, at most kMaxRecheck a pass
    // (the rest are found again next pass).
    void update_all_owners(const OccupancyGrid& occupancy, const GridUnits& units);
    // The timed action's form of the pass; always 0.
    std::int32_t update_owners_action(const OccupancyGrid& occupancy, const GridUnits& units);

    // False only for a missing point.
    bool raise_danger(const battle_grid& grid, const engine::Vector3* point, std::int32_t strength,
                      std::int32_t radius);
    void record_casualty(const GridUnit& soldier, std::int32_t gridCols);
    // On the vehicle's cell and the value entry 0-3 its team record names.
    void record_vehicle_loss(std::int32_t vehicleCell, std::int32_t entry, std::int32_t gridCols);
    // On the game clock: at once the first time, then every 10 s; the blocks follow every call.
    void decay(block_grid& blocks);

    // The records and the decay timer.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    SquareRecord& square(std::int32_t index) { return squares[static_cast<std::size_t>(index)]; }
    const SquareRecord& square(std::int32_t index) const { return squares[static_cast<std::size_t>(index)]; }

    std::vector<SquareRecord> squares;
    std::int32_t square_cols = 0, square_rows = 0, square_count = 0;
    std::vector<std::int32_t> row_table;
    // Period 0 until a battle's first decay: each battle starts it afresh, so that the decays fall on the same steps on
    // every machine, whatever battles it played before.
    QN_Util::GameTimer decayTimer{0};

private:
    template <class Visit>
    void for_each_occupant(std::int32_t square, const OccupancyGrid& occupancy, Visit visit) const;
};

} // namespace combat
