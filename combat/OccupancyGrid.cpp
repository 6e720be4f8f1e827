/*
 * Keeps a record for each map cell of which vehicles fit, whose destination marks lie there and
 * who occupies it, and prices single steps for a path search. Build ties it to a battle grid and
 * must run before anything is marked or priced. The state is split: vehicle body and occupied bits
 * live in the grid's cell words, while side, infantry mark and occupant live here, so the marking
 * methods write both. MarkAll rebuilds marks and occupants from the unit list. StepCost reads the
 * public `routed` and `occupants`, which the caller sets beforehand.
 */
#include "combat/OccupancyGrid.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridDirections.h"
#include "combat/GridRules.h"
#include "util/CheckedTruncation.h"
#include "util/StateHash.h"

#include <bit>
#include <type_traits>

namespace combat {

namespace {

// Element values are subtracted from this, so a higher table value makes a cheaper step.
constexpr std::int32_t kBaseCost = 100;
constexpr std::int32_t kLowEntryBase = 45;
// Vehicle-entry elements this tall (buildings one can walk into) draw infantry strongly.
constexpr std::int32_t kPreferredBase = -150;
constexpr std::int32_t kLowEntryHeight = 13;

// Replaces only the two side bits and keeps the mobility bits and infantry mark: side 1 becomes
// 0x20, kNoSide becomes 0x40.
std::uint8_t WithSide(std::uint8_t flags, std::int32_t side) {
    return static_cast<std::uint8_t>((flags & ~OccupancyGrid::kSideMask) | ((side & 3) << OccupancyGrid::kSideShift));
}

} // namespace

void OccupancyGrid::Build(battle_grid& grid) {
    grid_ = &grid;
    cols_ = grid.cols;
    rows_ = grid.rows;
    cells_.assign(static_cast<std::size_t>(grid.cell_count), OccupancyCell{});
    // For a grid that is not built the loop ends at once and the terrain stays 0.
    for (std::int32_t index = 0; index < grid.cell_count && grid.built(); ++index) {
        At(index).terrain = static_cast<std::uint8_t>(grid.word(index) & cell_word::kTerrainByte);
    }
    grid.occupancy = this;
    SetVehicleFlags();
}

// Starts each cell from zero, which also wipes destination marks and the bits set by
// AddVehicleFlags; those have to be applied after this call.
void OccupancyGrid::SetVehicleFlags() {
    for (std::int32_t x = 0; x < cols_; ++x) {
        for (std::int32_t z = 0; z < rows_; ++z) {
            OccupancyCell& cell = At(IndexOf(x, z));
            cell.flags = 0;
            for (std::int32_t mobility = 0; mobility < kMobilityClasses; ++mobility) {
                // One bit for each class that does not fit: classes 0 and 3 give 0x09.
                if (!grid_->vehicle_block_passable(x, z, mobility)) {
                    cell.flags = static_cast<std::uint8_t>(cell.flags | (1u << mobility));
                }
            }
            cell.flags = WithSide(cell.flags, kNoSide);
        }
    }
}

void OccupancyGrid::Free() {
    // Clears the link only while it still names this object, so another OccupancyGrid built later
    // on the same grid keeps its own.
    if (grid_ != nullptr && grid_->occupancy == this) {
        grid_->occupancy = nullptr;
    }
    grid_ = nullptr;
    cells_.clear();
    cells_.shrink_to_fit();
    cols_ = rows_ = 0;
}

std::int32_t OccupancyGrid::Neighbour(std::int32_t index, std::int32_t direction) const {
    return NeighbourIndex(index, direction, cols_);
}

std::int32_t OccupancyGrid::CellOfPoint(const engine::Vector3& point) const {
    if (grid_ == nullptr) {
        return battle_grid::kNoCell;
    }
    const engine::Vector3& origin = grid_->transform.origin;
    const std::int32_t x = QN_Util::SaturatedTruncation((point.x - origin.x) * grid_transform::kCellsPerUnit);
    const std::int32_t z = QN_Util::SaturatedTruncation((point.z - origin.z) * grid_transform::kCellsPerUnit);
    return Inside(x, z) ? IndexOf(x, z) : battle_grid::kNoCell;
}

template <class Visit>
void OccupancyGrid::ForBlock(std::int32_t index, Visit visit) const {
    const std::int32_t x = index / cols_;
    const std::int32_t z = index % cols_;
    for (std::int32_t i = x - 1; i <= x + 1; ++i) {
        for (std::int32_t j = z - 1; j <= z + 1; ++j) {
            if (Inside(i, j)) {
                visit(IndexOf(i, j));
            }
        }
    }
}

// Marks where a unit is heading, not where it stands. An infantryman changes one cell's flags and
// no cell word; a vehicle or gun writes its whole block in both places.
void OccupancyGrid::MarkUnit(std::int32_t index, const GridUnit& unit) {
    if (unit.riding || index < 0 || index >= std::ssize(cells_)) {
        return;
    }
    if (!IsVehicleOrGun(unit.kind)) {
        At(index).flags = static_cast<std::uint8_t>(WithSide(At(index).flags, unit.side) | kInfantryMark);
        return;
    }
    ForBlock(index, [&](std::int32_t cell) {
        grid_->word(cell) |= cell_word::kVehicleBody;
        // The infantry bit has to go: VehicleNeighbourhoodBlocks lets some vehicles through a body
        // cell that carries an infantry mark of another side.
        At(cell).flags = static_cast<std::uint8_t>(WithSide(At(cell).flags, unit.side) & ~kInfantryMark);
    });
}

void OccupancyGrid::ClearMark(std::int32_t index, const GridUnit& unit) {
    if (unit.riding || index < 0 || index >= std::ssize(cells_)) {
        return;
    }
    if (!IsVehicleOrGun(unit.kind)) {
        // The side bits stay behind; only the infantry bit tells that the mark is gone.
        At(index).flags = static_cast<std::uint8_t>(At(index).flags & ~kInfantryMark);
        return;
    }
    ForBlock(index, [&](std::int32_t cell) {
        grid_->word(cell) &= ~cell_word::kVehicleBody;
        At(cell).flags = static_cast<std::uint8_t>(WithSide(At(cell).flags, kNoSide) & ~kInfantryMark);
    });
}

// Overwrites whoever held the cells, so a caller that cares must test the occupied bit first, as
// MarkAll does.
void OccupancyGrid::SetOccupant(std::int32_t index, SoldierIndex soldier, const GridUnit& unit) {
    if (unit.riding || index < 0 || index >= std::ssize(cells_)) {
        return;
    }
    const auto occupy = [&](std::int32_t cell) {
        grid_->word(cell) |= cell_word::kOccupied;
        // Stored in 16 bits, so the soldier index must fit that range.
        At(cell).occupant = static_cast<std::int16_t>(soldier);
    };
    if (IsVehicleOrGun(unit.kind)) {
        ForBlock(index, occupy);
    } else {
        occupy(index);
    }
}

void OccupancyGrid::UnmarkUnit(std::int32_t index, SoldierIndex soldier, const GridUnit& unit) {
    if (unit.riding || index < 0 || index >= std::ssize(cells_)) {
        return;
    }
    const auto vacate = [&](std::int32_t cell) {
        grid_->word(cell) &= ~cell_word::kOccupied;
        At(cell).occupant = kNoSoldier;
    };
    if (!IsVehicleOrGun(unit.kind)) {
        vacate(index);
        return;
    }
    // With 10 columns, indices 0 to 10 all become 12, the cell (1, 2).
    if (index <= cols_ && cols_ + 2 < std::ssize(cells_)) {
        index = cols_ + 2;
    }
    ForBlock(index, [&](std::int32_t cell) {
        // Cells that another unit has taken in the meantime keep their occupant; the centre is
        // vacated below whoever holds it.
        if (Cell(cell).occupant == soldier) {
            vacate(cell);
        }
    });
    vacate(index);
}

// Works in two passes: all marks and occupants are wiped before the first unit is placed, since
// the second pass reads the occupied bits to find contested cells. The mobility bits survive.
void OccupancyGrid::MarkAll(GridUnits& units) {
    if (!Built()) {
        return;
    }
    for (std::int32_t index = 0; index < std::ssize(cells_); ++index) {
        OccupancyCell& cell = At(index);
        cell.occupant = kNoSoldier;
        cell.flags = static_cast<std::uint8_t>(WithSide(cell.flags, kNoSide) & ~kInfantryMark);
        grid_->word(index) &= ~(cell_word::kVehicleBody | cell_word::kOccupied);
    }
    const std::int32_t count = units.Count();
    for (std::int32_t position = 0; position < count; ++position) {
        const SoldierIndex soldier = units.InListOrder(position);
        const GridUnit* unit = units.Unit(soldier);
        // Vehicles and guns count even when not alive, so wrecks go on blocking until
        // outOfActionSecond is set; dead infantry is skipped.
        if (unit == nullptr || !(unit->Alive() || IsVehicleOrGun(unit->kind)) || unit->outOfActionSecond ||
            unit->riding || unit->cell < 0 || unit->cell >= std::ssize(cells_)) {
            continue;
        }
        // The first unit in list order keeps a contested cell. A later standing unit is reported
        // as displaced, while a moving one only goes without occupancy.
        const bool taken = (grid_->word(unit->cell) & cell_word::kOccupied) != 0;
        if (unit->moving) {
            // A moving unit appears twice: its mark at the target cell, its occupancy at the cell
            // it is in now.
            MarkUnit(unit->moveTargetCell, *unit);
            if (!taken) {
                SetOccupant(unit->cell, soldier, *unit);
            }
        } else if (taken) {
            units.SetDisplaced(soldier);
        } else {
            SetOccupant(unit->cell, soldier, *unit);
        }
    }
}

// Returns the step's base cost before speed is counted. A body, an occupant or fire closes the
// cell, unless kNearObstacle is set, which lifts that test; the posture must then be able to pass
// the terrain.
std::int32_t OccupancyGrid::InfantryBase(std::int32_t terrain, std::uint32_t word) const {
    if ((word & (cell_word::kVehicleBody | cell_word::kOccupied | cell_word::kBurning)) != 0 &&
        (word & cell_word::kNearObstacle) == 0) {
        return kBlocked;
    }
    if (grid_->element_value(terrain, element_slot::kFootPass + routed.posture) == 0) {
        return kBlocked;
    }
    // Such elements skip the infantry cost: a height of 12 gives 45, a height of 13 gives -150.
    if ((grid_->element_value(terrain, element_slot::kFlags) & element_flag::kVehicleEntry) != 0) {
        return grid_->element_value(terrain, element_slot::kHeight) < kLowEntryHeight ? kLowEntryBase : kPreferredBase;
    }
    return kBaseCost - grid_->element_value(terrain, element_slot::kInfantryCost);
}

// Checks the 3 x 3 cells the routed vehicle would cover. A tracked one is stopped by any body or
// occupant; the others may drive at infantry of another side.
bool OccupancyGrid::VehicleNeighbourhoodBlocks(std::int32_t x, std::int32_t z) const {
    for (std::int32_t i = x - 1; i <= x + 1; ++i) {
        for (std::int32_t j = z - 1; j <= z + 1; ++j) {
            if (!Inside(i, j)) {
                continue;
            }
            const std::int32_t cell = IndexOf(i, j);
            const std::uint32_t word = grid_->word(cell);
            if ((word & cell_word::kNearObstacle) != 0) {
                continue;
            }
            if (routed.kind == kTrackedVehicle) {
                if ((word & (cell_word::kVehicleBody | cell_word::kOccupied)) != 0) {
                    return true;
                }
                continue;
            }
            // The wheeled rule leaves the outer two lines of the map untested.
            if (i <= 0 || j <= 0 || i >= cols_ - 2 || j >= cols_ - 2) {
                continue;
            }
            if ((word & cell_word::kOccupied) != 0) {
                // An occupant that cannot be looked up blocks, so without `occupants` every
                // occupied cell tested here does.
                const GridUnit* occupant = occupants != nullptr ? occupants->Unit(Cell(cell).occupant) : nullptr;
                if (occupant == nullptr || occupant->side == routed.side || IsVehicleOrGun(occupant->kind)) {
                    return true;
                }
            }
            if ((word & cell_word::kVehicleBody) != 0 &&
                (SideBits(cell) == routed.side || (Cell(cell).flags & kInfantryMark) == 0)) {
                return true;
            }
        }
    }
    return false;
}

// Adds a base from the terrain to a part from its speed. Infantry on an infantry cost of 30 and a
// speed of 60 pays 70 + (100 - 6) = 164, or 328 in a crater.
std::int32_t OccupancyGrid::StepCost(std::int32_t x, std::int32_t z) const {
    if (!Inside(x, z) || grid_ == nullptr) {
        return kBlocked;
    }
    const std::int32_t index = IndexOf(x, z);
    const std::int32_t terrain = Cell(index).terrain;
    const bool vehicle = IsVehicleOrGun(routed.kind);
    std::int32_t base = 0;
    if (!vehicle) {
        base = InfantryBase(terrain, grid_->word(index));
        if (base == kBlocked) {
            return kBlocked;
        }
    } else {
        // The range test comes first, because the shift and the table column below both rely on
        // it.
        if (routed.mobility < 0 || routed.mobility >= kMobilityClasses ||
            (Cell(index).flags & (1u << routed.mobility)) != 0) {
            return kBlocked;
        }
        base = kBaseCost - grid_->element_value(terrain, element_slot::kVehicleValue + routed.mobility);
        // Guns skip the neighbourhood test; beyond the terrain, only their mobility bit stops
        // them.
        if (routed.kind != kGun && VehicleNeighbourhoodBlocks(x, z)) {
            return kBlocked;
        }
    }
    std::int32_t d = grid_->element_value(terrain, element_slot::kSpeed + routed.posture) / 10;
    if (routed.kind != kVehicle) {
        d = kBaseCost - d;
    }
    std::int32_t cost = base + d;
    // A sum such as -150 + 94 = -56 returns before the crater factor, which would make rough
    // ground draw the unit even more.
    if (cost < 0) {
        return cost;
    }
    if ((terrain == element_type::kCrater || terrain == element_type::kRoughGround) && !routed.ignoresCraters) {
        cost *= vehicle || routed.riding ? 3 : 2;
    }
    return cost;
}

// Changes the terrain byte alone; the vehicle flags and the grid's cell word stay as they were. An
// index off the grid is ignored.
void OccupancyGrid::SetTerrain(std::int32_t index, std::uint8_t terrain) {
    if (index >= 0 && index < std::ssize(cells_)) {
        At(index).terrain = terrain;
    }
}

std::uint8_t OccupancyGrid::SideBits(std::int32_t index) const {
    return static_cast<std::uint8_t>((Cell(index).flags & kSideMask) >> kSideShift);
}

void OccupancyGrid::AddToStateHash(QN_Util::StateHasher& hasher) const {
    // The cells go in as bytes, two to a step: a cell has no padding, and the machine holds it little-endian as
    // every machine the game runs on does.
    static_assert(std::has_unique_object_representations_v<OccupancyCell>);
    static_assert(std::endian::native == std::endian::little);
    // The column count goes in because 2 x 6 and 3 x 4 grids could hold the same twelve cells.
    hasher.AddInt32(cols_);
    hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(cells_.data()), cells_.size() * sizeof(OccupancyCell)});
}

} // namespace combat
