/*
 * Keeps two kinds of ownership on one grid of cells: the zone owner computed from influence
 * records, and the holder of a victory location copied from the battle's square grid. Build makes
 * the cells, the records fill them, and frontlines are then derived from the zone owners. While
 * updates are enabled, Update copies the holders again after each wait of just over a second, and
 * an executed frame starts the first wait. Locations are kept as indices into the cell list, so
 * both must be cleared together.
 */
#include "ai/OwnershipMap.h"

#include "ai/PlayerManager.h"
#include "battle/records/OtherSide.h"
#include "combat/CombatGrids.h"
#include "util/StateHash.h"

#include <algorithm>

namespace RVI {
namespace {

// The square grid of the battle, or null while there is none.
const combat::square_grid* BattleSquares() {
    const combat::CombatGrids* grids = combat::battleGrids.Get();
    // A grid object that holds no squares yet counts as no grid, so callers need only the null
    // test.
    return grids != nullptr && !grids->squares.squares.empty() ? &grids->squares : nullptr;
}

// What a square's owner byte makes of a location: a side, nobody for a square nobody has taken, and no holder
// at all for a contested one, so that nobody scores it.
std::int32_t LocationOwnerOf(std::int8_t owner) {
    if (owner >= 0 && owner <= CMapCell::kNobody) {
        return owner;
    }
    // The square's own mark for nobody becomes the cell's. Any other byte gives -1, which equals
    // neither a side nor nobody, so the victory sum and the target search both pass the location
    // over.
    return owner == combat::SquareRecord::kNobody ? CMapCell::kNobody : -1;
}

void AddCells(QN_Util::StateHasher& hasher, const std::vector<CMapCell>& cells) {
    // The length goes in first, so an entry moving from the end of one list to the start of the
    // next still changes the digest.
    hasher.AddInt32(static_cast<std::int32_t>(cells.size()));
    for (const CMapCell& cell : cells) {
        cell.AddToStateHash(hasher);
    }
}

void AddInts(QN_Util::StateHasher& hasher, const std::vector<std::int32_t>& values) {
    hasher.AddInt32(static_cast<std::int32_t>(values.size()));
    for (const std::int32_t value : values) {
        hasher.AddInt32(value);
    }
}

} // namespace

COwnershipMap::COwnershipMap() = default;

COwnershipMap::~COwnershipMap() {
    // The lines live in the shared overlay and would stay on screen after the map is gone.
    ClearOutlines();
}

void COwnershipMap::Update() {
    // Exactly 1000 ms is not yet enough. While the refresh is armed the timer still holds an old
    // start, so its elapsed time must not be used.
    if (updatesEnabled && !refreshArmed && updateTimer.GetElapsed() > kRefreshAfterMs) {
        RefreshLocationOwners();
    }
}

bool COwnershipMap::Build() {
    Reset();
    lastZoneId = -1;
    if (columns <= 0 || rows <= 0) {
        // A map without a size is a valid empty map, not a failure.
        return true;
    }
    cells.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    // Columns form the outer loop, so the rows of a column lie together: with 3 rows, column 2,
    // row 1 is entry 2 * 3 + 1 = 7. Stored indices rely on this order.
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            cells.emplace_back().SetPosition(column, row);
        }
    }
    return true;
}

void COwnershipMap::Reset() {
    updatesEnabled = false;
    refreshArmed = false;
    locationCells.clear();
    lastZoneId = -1;
    zones.clear();
    ClearOutlines();
    cells.clear();
}

void COwnershipMap::ApplyInfluence(const InfluenceRecord& record) {
    if (CMapCell* cell = GetCell(record.column, record.row)) {
        cell->SetInfluence(record);
        RecomputeOwners();
    }
}

bool COwnershipMap::CanApplyInfluence(const InfluenceRecord& record) const {
    if (record.side == CMapCell::kNobody) {
        return true;
    }
    // The record is tried on a scratch cell, so a refusal leaves the map untouched.
    CMapCell probe;
    probe.SetInfluence(record);
    probe.ComputeOwner();
    const std::vector<CMapCell> neighbours = GetNeighbourCells(record.column, record.row);
    return std::none_of(neighbours.begin(), neighbours.end(), [&probe](const CMapCell& neighbour) {
        return battle::OtherSide(neighbour.GetOwner()) == probe.GetOwner();
    });
}

void COwnershipMap::RecomputeOwners() {
    for (CMapCell& cell : cells) {
        cell.ComputeOwner();
    }
}

void COwnershipMap::SetLocation(const CellPosition& position, const LocationRecord& location) {
    const std::int32_t index = GetCellIndex(position.column, position.row);
    if (index < 0) {
        return;
    }
    CMapCell& cell = cells[static_cast<std::size_t>(index)];
    cell.locationOwner = location.owner;
    cell.locationControl = location.control;
    cell.locationValue = location.value;
    // Repeats are not filtered: setting one cell twice lists it twice, and a refresh then writes
    // the same owner to it again.
    locationCells.push_back(index);
}

std::int32_t COwnershipMap::GetCellOwner(std::int32_t column, std::int32_t row) const {
    const auto found = std::find_if(cells.begin(), cells.end(), [column, row](const CMapCell& cell) {
        return cell.GetColumn() == column && cell.GetRow() == row;
    });
    // This is the zone's owner, not the holder of a victory location on the cell.
    return found != cells.end() ? found->GetOwner() : -1;
}

void COwnershipMap::EnableOwnershipUpdates() {
    updatesEnabled = true;
    // Enabling again while updates run also re-arms: Update then pauses until the next executed
    // frame, and the wait starts afresh.
    refreshArmed = true;
}

void COwnershipMap::DisableOwnershipUpdates() {
    updatesEnabled = false;
    refreshArmed = false;
}

void COwnershipMap::OnFrameExecuted() {
    // Only the first frame after arming restarts the timer. A restart on every frame would keep
    // the wait from ever running out.
    if (refreshArmed) {
        refreshArmed = false;
        updateTimer.Reset();
    }
}

const std::int8_t* COwnershipMap::SquareOwner(const combat::square_grid& squares, const CMapCell& cell) const {
    const std::int32_t column = cell.GetColumn();
    const std::int32_t row = cell.GetRow();
    // A row beyond the square grid's line would read the next line's squares.
    if (column < 0 || column >= static_cast<std::int32_t>(squares.row_table.size()) || row < 0 ||
        row >= squares.square_cols) {
        return nullptr;
    }
    // The map's column selects the line's start and its row counts along that line: a start of 60
    // and row 5 give square 65.
    const std::int64_t index = static_cast<std::int64_t>(squares.row_table[static_cast<std::size_t>(column)]) + row;
    if (index < 0 || index >= static_cast<std::int64_t>(squares.squares.size())) {
        return nullptr;
    }
    // A pointer lets callers tell a missing square from one whose owner byte means contested.
    return &squares.squares[static_cast<std::size_t>(index)].owner;
}

void COwnershipMap::RefreshLocationOwners() {
    if (const combat::square_grid* squares = BattleSquares()) {
        for (const std::int32_t index : locationCells) {
            if (index < 0 || index >= static_cast<std::int32_t>(cells.size())) {
                continue;
            }
            CMapCell& cell = cells[static_cast<std::size_t>(index)];
            // A location with no square under it keeps its last known holder.
            if (const std::int8_t* owner = SquareOwner(*squares, cell)) {
                cell.locationOwner = LocationOwnerOf(*owner);
            }
        }
    }
    // Restarted even without a square grid, so the next attempt waits a full interval instead of
    // coming on every update.
    updateTimer.Reset();
}

bool COwnershipMap::LocationsAllHeldBy(std::int32_t side) const {
    if (locationCells.empty()) {
        return true;
    }
    const combat::square_grid* squares = BattleSquares();
    // Once there are locations, a missing grid or a missing square makes the answer false for
    // every side.
    return squares != nullptr && std::all_of(locationCells.begin(), locationCells.end(), [&](std::int32_t index) {
               if (index < 0 || index >= static_cast<std::int32_t>(cells.size())) {
                   return false;
               }
               const std::int8_t* owner = SquareOwner(*squares, cells[static_cast<std::size_t>(index)]);
               return owner != nullptr && *owner == side;
           });
}

std::vector<CMapCell> COwnershipMap::CellsOwnedBy(std::int32_t side) const {
    std::vector<CMapCell> owned;
    std::copy_if(cells.begin(), cells.end(), std::back_inserter(owned),
                 [side](const CMapCell& cell) { return cell.GetOwner() == side; });
    return owned;
}

void COwnershipMap::RecomputeFrontlines() {
    frontline[1] = ExtractFrontline(CellsOwnedBy(1));
    frontline[0] = ExtractFrontline(CellsOwnedBy(0));
}

std::vector<CMapCell> COwnershipMap::GetFrontline(std::int32_t side) const {
    // Only sides 0 and 1 have a list; nobody or -1 would index past the array, so they get an
    // empty line.
    return side == 0 || side == 1 ? frontline[static_cast<std::size_t>(side)] : std::vector<CMapCell>{};
}

std::vector<CMapCell> COwnershipMap::ExtractFrontline(const std::vector<CMapCell>& list) const {
    std::vector<CMapCell> line;
    if (list.empty()) {
        return line;
    }
    // The first cell's owner stands for the whole list, so callers should pass cells of a single
    // owner.
    const std::int32_t reference = list.front().GetOwner();
    for (const CMapCell& cell : list) {
        const std::vector<CMapCell> neighbours = GetNeighbourCells(cell.GetColumn(), cell.GetRow());
        if (std::any_of(neighbours.begin(), neighbours.end(),
                        [reference](const CMapCell& neighbour) { return neighbour.GetOwner() != reference; })) {
            line.push_back(cell);
        }
    }
    return line;
}

void COwnershipMap::RefreshCells() {
    for (CMapCell& cell : cells) {
        cell.ComputeCorners(*this);
    }
}

void COwnershipMap::ClearAssignedGroups() {
    for (CMapCell& cell : cells) {
        cell.assignedGroups.clear();
    }
}

void COwnershipMap::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(columns);
    hasher.AddInt32(rows);
    // Arming follows the local screen's load; only a refresh whose timer a frame has started is shared state.
    const bool running = updatesEnabled && !refreshArmed;
    hasher.AddBool(running);
    // A timer that is not running is hashed as 0, because its leftover start may differ between
    // machines.
    hasher.AddInt32(running ? updateTimer.start : 0);
    AddCells(hasher, cells);
    // The targets a computer claims are its plans, which in a network game only its own machine knows.
    if (ComputerPlayIsBattleState()) {
        AddInts(hasher, claimedTargets);
    }
    AddCells(hasher, frontline[0]);
    AddCells(hasher, frontline[1]);
    hasher.AddInt32(static_cast<std::int32_t>(zones.size()));
    for (const Zone& zone : zones) {
        hasher.AddInt32(zone.zone);
        hasher.AddInt32(zone.owner);
    }
    hasher.AddInt32(lastZoneId);
    AddInts(hasher, locationCells);
}

} // namespace RVI
