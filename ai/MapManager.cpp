/*
 * Owns the strategic map and passes the game's calls on to it. Construction makes a fresh map,
 * SetSize or SizeToSquareGrid gives it dimensions and builds it, and the campaign loaders then
 * write control points and victory locations into it. Calls that need the map test `current_`
 * first, so between Shutdown and the next Init they do nothing or give a neutral answer such as 0,
 * -1, false or a blank cell.
 */
#include "ai/MapManager.h"

#include "battle/MapSize.h"
#include "combat/StrategicMapSize.h"
#include "gamedata/Campaign.h"
#include "shell/base/LocalSide.h"
#include "util/CheckedTruncation.h"
#include "util/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace RVI {
namespace {

// The program's manager, made before the entry point and kept until exit.
CMapManager programMaps;

} // namespace

CMapManager::CMapManager() {
    // The first manager made takes the global pointer; a later one leaves it alone but still gets
    // a map of its own.
    if (theMapManager == nullptr) {
        theMapManager = this;
    }
    Init();
}

CMapManager::~CMapManager() {
    Shutdown();
    // Only the manager the global points to clears it, so destroying another one leaves the
    // registered manager reachable.
    if (theMapManager == this) {
        theMapManager = nullptr;
    }
}

bool CMapManager::Init() {
    // Dropping the earlier map first lets Init be called again to start over with exactly one map.
    // Pointers into the old map are dead afterwards.
    Shutdown();
    auto map = std::make_unique<COwnershipMap>();
    // `current_` does not own the map, `maps_` does. The address is taken before the move, which
    // leaves `map` null.
    current_ = map.get();
    maps_.push_back(std::move(map));
    active_ = true;
    return true;
}

void CMapManager::Shutdown() {
    active_ = false;
    maps_.clear();
    // The map was freed with the list, so the pointer must be nulled for the null tests in the
    // other methods to hold.
    current_ = nullptr;
}

// Init and Shutdown change `active_` and `current_` together, so the methods that test `current_`
// alone start and stop working along with this one.
void CMapManager::Update() {
    if (active_ && current_ != nullptr) {
        current_->Update();
    }
}

void CMapManager::SetSize(std::int32_t columns, std::int32_t rows) {
    if (current_ != nullptr) {
        current_->SetDimensions(columns, rows);
        current_->Build();
    }
}

// The terrain's grid alone decides the size. The size from the file is read just to log a
// mismatch, for instance 12 x 10 in the file against 10 x 10 in the terrain, where 10 x 10 is
// used. Without a grid the map keeps the size it has and the answer is false.
bool CMapManager::SizeToSquareGrid(const QN_Util::String& worldName) {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    if (!combat::StrategicMapSize(columns, rows)) {
        QN_Util::DebugLog(QN_Util::String("The strategic map has no square grid to match."));
        return false;
    }
    std::int32_t fileColumns = 0;
    std::int32_t fileRows = 0;
    if (battle::get_map_size_cells(worldName, fileColumns, fileRows) && (fileColumns != columns || fileRows != rows)) {
        const std::string sizes = std::to_string(fileColumns) + " x " + std::to_string(fileRows) +
                                  " map cells, its terrain " + std::to_string(columns) + " x " + std::to_string(rows) +
                                  "; the terrain's size is used.";
        QN_Util::DebugLog(QN_Util::String("MapSize.txt gives world \"") + worldName + QN_Util::String("\" ") +
                          QN_Util::String(sizes.c_str()));
    }
    SetSize(columns, rows);
    return true;
}

void CMapManager::EnableOwnershipUpdates() {
    if (current_ != nullptr) {
        current_->EnableOwnershipUpdates();
    }
}

void CMapManager::DisableOwnershipUpdates() {
    if (current_ != nullptr) {
        current_->DisableOwnershipUpdates();
    }
}

void CMapManager::OnFrameExecuted() {
    if (current_ != nullptr) {
        current_->OnFrameExecuted();
    }
}

// The map object stays current and resets its own contents, whereas Init replaces the object.
void CMapManager::ResetMap() {
    if (current_ != nullptr) {
        current_->Reset();
    }
}

// Each control point is applied with strength 1 for its side. A point the map refuses is passed
// over without changing the result: true means there were points to apply, not that all of them
// were taken.
bool CMapManager::LoadCells() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return false;
    }
    const std::int32_t count = campaign->GetControlPointCount();
    if (count <= 0) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const RV_GameSystem::ControlPoint& point = campaign->GetControlPoint(i);
        SetCell({point.column, point.row, 1, point.side});
    }
    return true;
}

bool CMapManager::LoadCellRecords() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return false;
    }
    for (std::int32_t i = 0; i < campaign->GetVictoryLocationCount(); ++i) {
        const RV_GameSystem::MapCell& place = campaign->GetVictoryLocationPosition(i);
        const RV_GameSystem::VictoryLocation& location = campaign->GetVictoryLocation(i);
        // The owner is what the map reports at this moment, while control and value come from the
        // campaign. Ownership should therefore be settled before this runs, as a later change does
        // not alter the owner passed here.
        SetCellValues({place.column, place.row},
                      {GetCellOwner(place.column, place.row), location.control, location.pointValue});
    }
    return true;
}

// The map is asked before it is written to, so false means the record was not applied.
bool CMapManager::SetCell(const InfluenceRecord& record) {
    if (current_ == nullptr || !current_->CanApplyInfluence(record)) {
        return false;
    }
    current_->ApplyInfluence(record);
    return true;
}

void CMapManager::SetCellValues(const CellPosition& position, const LocationRecord& location) {
    if (current_ != nullptr) {
        current_->SetLocation(position, location);
    }
}

bool CMapManager::SetCellRecord(const EditorLocationRecord& record) {
    // The editor gives one side, which serves as both the location's owner and its control.
    SetCellValues({record.column, record.row}, {record.side, record.side, record.value});
    return true;
}

void CMapManager::ClearCell(const CellPosition& position) {
    // These are the location values that CMapCell::Reset gives a cell; the cell's influence and
    // zone owner are not part of them.
    SetCellValues(position, {-1, -1, 0});
}

void CMapManager::ClearCellAt(CellPosition position) {
    ClearCell(position);
}

std::int32_t CMapManager::GetColumns() const {
    return current_ != nullptr ? current_->columns : 0;
}

std::int32_t CMapManager::GetRows() const {
    return current_ != nullptr ? current_->rows : 0;
}

CMapCell CMapManager::GetCell(const CellPosition& position) const {
    // A position off the map yields a copy of the nearest edge cell. The blank cell, with owner
    // -1, comes back when there is no map or it has no cells.
    const CMapCell* cell = current_ != nullptr ? current_->GetCell(position.column, position.row) : nullptr;
    return cell != nullptr ? *cell : CMapCell{};
}

std::vector<CMapCell> CMapManager::GetCells() const {
    // The whole list is copied, so changes to the result do not reach the map.
    return current_ != nullptr ? current_->cells : std::vector<CMapCell>{};
}

std::int32_t CMapManager::GetCellOwner(std::int32_t column, std::int32_t row) const {
    return current_ != nullptr ? current_->GetCellOwner(column, row) : -1;
}

void CMapManager::CellToWorld(float& x, float& z) const {
    if (current_ != nullptr) {
        current_->CellToWorld(x, z);
    }
}

bool CMapManager::CheckCell(float x, float /*y*/, float z) const {
    if (current_ == nullptr) {
        return false;
    }
    // On a 10-column map 100 units wide, the conversion spans 98 units: x = 49 gives 10 * 49 / 98
    // = 5, which is column 5.
    const MapPoint point = current_->WorldToCell(x, z);
    // Truncation toward zero, as the map's positions are whole cells; the lookup clamps far points.
    const CMapCell* cell =
        current_->GetCell(QN_Util::SaturatedTruncation(point.x), QN_Util::SaturatedTruncation(point.z));
    return cell != nullptr && cell->GetOwner() == shell::GetLocalSide();
}

bool CMapManager::OwnsAllListedCells(std::int32_t side) const {
    return current_ != nullptr && current_->LocationsAllHeldBy(side);
}

std::int32_t CMapManager::GetVictoryPoints(std::int32_t side) const {
    return current_ != nullptr ? current_->GetVictoryPoints(side) : 0;
}

std::int32_t CMapManager::GetVictoryValue(std::int32_t side) const {
    return current_ != nullptr ? current_->GetVictoryValue(side) : 0;
}

void CMapManager::RefreshCells() {
    if (current_ != nullptr) {
        current_->RefreshCells();
    }
}

void CMapManager::RecomputeFrontlines() {
    if (current_ != nullptr) {
        current_->RecomputeFrontlines();
    }
}

void CMapManager::DrawOutlines() {
    if (current_ != nullptr) {
        current_->DrawOutlines();
    }
}

void CMapManager::ClearOutlines() {
    if (current_ != nullptr) {
        current_->ClearOutlines();
    }
}

void CMapManager::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddBool(active_);
    // Whether a map exists is hashed too, so a manager without one still adds two values and
    // differs from one whose map is present.
    hasher.AddBool(current_ != nullptr);
    if (current_ != nullptr) {
        current_->AddToStateHash(hasher);
    }
}

} // namespace RVI
