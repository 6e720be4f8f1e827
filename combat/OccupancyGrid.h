#pragma once

#include "combat/GridUnits.h"
#include "engine/core/math/Vector.h"

#include <cstdint>
#include <vector>

namespace QN_Util {
class StateHasher;
}

namespace combat {

class battle_grid;

// One cell as movement sees it.
struct OccupancyCell {
    // Bits 0-4: a vehicle of that mobility class cannot fit a 3 x 3 body here; bits 5-6: the side of the
    // destination mark on the cell (2: none); bit 7: an infantryman's destination mark.
    std::uint8_t flags = 0;
    std::uint8_t terrain = 0;
    std::int16_t occupant = kNoSoldier;
};

// The unit a path search routes, as the step costs read it.
struct RoutedUnit {
    std::int32_t kind = kInfantry;
    std::int32_t posture = 2;
    std::int32_t side = 0;
    // A vehicle's mobility class 0-4, from its team record.
    std::int32_t mobility = 0;
    bool riding = false;
    // The group's choices: craters and rough ground at their plain cost; the squared-distance estimate.
    bool ignoresCraters = false;
    bool squaredEstimate = false;
};

// The cells as movement sees them: which vehicles fit, whose destination marks lie where, who stands where. Every
// 3 x 3 mark is clipped to the grid.
class OccupancyGrid {
public:
    static constexpr std::uint8_t kSideShift = 5;
    static constexpr std::uint8_t kSideMask = 0x60;
    static constexpr std::uint8_t kNoSide = 2;
    static constexpr std::uint8_t kInfantryMark = 0x80;
    static constexpr std::int32_t kBlocked = -1;
    static constexpr std::uint32_t kMarkAllPeriodMs = 9300;

    // Sizes and terrain from the cell grid, which the marks also write; then the vehicle flags.
    void Build(battle_grid& grid);
    void SetVehicleFlags();
    void Free();

    std::int32_t Neighbour(std::int32_t index, std::int32_t direction) const;
    // battle_grid::kNoCell outside the grid.
    std::int32_t CellOfPoint(const engine::Vector3& point) const;

    // Destination marks and occupancy; nothing for a rider.
    void MarkUnit(std::int32_t index, const GridUnit& unit);
    void ClearMark(std::int32_t index, const GridUnit& unit);
    void SetOccupant(std::int32_t index, SoldierIndex soldier, const GridUnit& unit);
    // A vehicle's block in the first line of cells is taken one line and two cells inward, where its marks were
    // made.
    void UnmarkUnit(std::int32_t index, SoldierIndex soldier, const GridUnit& unit);
    // Every mark made again from the living units, in list order.
    void MarkAll(GridUnits& units);

    // The cost of stepping onto (x, z) for the routed unit; kBlocked when it may not. Occupants are looked up in
    // `occupants` when given.
    std::int32_t StepCost(std::int32_t x, std::int32_t z) const;

    void SetTerrain(std::int32_t index, std::uint8_t terrain);
    // Keeps the vehicle classes of the set bits off the cell for the battle (the ground under a victory flag).
    void AddVehicleFlags(std::int32_t index, std::uint8_t bits) { At(index).flags |= bits; }
    std::uint8_t SideBits(std::int32_t index) const;

    bool Inside(std::int32_t x, std::int32_t z) const { return x >= 0 && x < cols_ && z >= 0 && z < rows_; }
    std::int32_t IndexOf(std::int32_t x, std::int32_t z) const { return x * cols_ + z; }
    const OccupancyCell& Cell(std::int32_t index) const { return cells_[static_cast<std::size_t>(index)]; }
    std::int32_t Cols() const { return cols_; }
    std::int32_t Rows() const { return rows_; }
    bool Built() const { return !cells_.empty(); }

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    RoutedUnit routed;
    const GridUnits* occupants = nullptr;

private:
    // Calls visit(index) for each cell of the 3 x 3 block around `index` that lies in the grid.
    template <class Visit>
    void ForBlock(std::int32_t index, Visit visit) const;
    OccupancyCell& At(std::int32_t index) { return cells_[static_cast<std::size_t>(index)]; }
    std::int32_t InfantryBase(std::int32_t terrain, std::uint32_t word) const;
    bool VehicleNeighbourhoodBlocks(std::int32_t x, std::int32_t z) const;

    battle_grid* grid_ = nullptr;
    std::int32_t cols_ = 0;
    std::int32_t rows_ = 0;
    std::vector<OccupancyCell> cells_;
};

} // namespace combat
