/*
 * Answers what the cursor is over, from the overlay map while it is shown and otherwise by a ray
 * into the battlefield. Both battlefield picks go through FarthestHit and differ in the category
 * mask they pass. CursorCellAt is separate: it takes a ground point already picked and looks up
 * the terrain-logic cell beneath it.
 */
#include "battleview/orders/CursorPicks.h"

#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "battleview/WorldBounds.h"
#include "battleview/markers/OverlayMapView.h"
#include "gamedata/ElementTable.h"
#include "shell/input/BattlefieldPicking.h"
#include "util/CheckedTruncation.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kElementValueSlot = 10;
constexpr std::int32_t kValueFlag = 2;
constexpr std::int32_t kValueDivisor = 8;

// The hit of the mask's categories nearest the far end of the camera's ray through the pixel; false for none.
bool FarthestHit(std::int32_t x, std::int32_t y, std::uint32_t mask, shell::LineHit& hit) {
    const shell::BattlefieldPicking* picking = shell::battlefieldPicking.Get();
    if (picking == nullptr) {
        return false;
    }
    shell::PickPoint start{};
    shell::PickPoint end{};
    picking->PixelRay(x, y, start, end);
    std::vector<shell::LineHit> hits;
    picking->QueryLine(start, end, mask, hits);
    // For an empty hit list max_element returns end(), which the check below turns into false,
    // leaving the caller's hit untouched.
    const auto farthest = std::max_element(
        hits.begin(), hits.end(), [](const shell::LineHit& a, const shell::LineHit& b) { return a.along < b.along; });
    if (farthest == hits.end()) {
        return false;
    }
    hit = *farthest;
    return true;
}

// A type outside the element table yields 0 instead of indexing past the records. The division is
// on integers: with the flag set, a stored 20 gives 2.
std::int32_t ElementValue(std::int32_t type) {
    const RV_GameSystem::ElementDataBase& elements = RV_GameSystem::elements_data_base;
    if (type < 0 || type >= elements.count) {
        return 0;
    }
    const RV_GameSystem::ElementRecord& record = elements.records[static_cast<std::size_t>(type)];
    return (record[RV_GameSystem::element_slot::kFlags] & kValueFlag) != 0 ? record[kElementValueSlot] / kValueDivisor
                                                                           : 0;
}

} // namespace

bool PickGroundUnderCursor(engine::Vector3& point, std::int32_t x, std::int32_t y) {
    const OverlayMapView& map = OverlayMap();
    // While the map is shown, a cursor outside it picks nothing; it does not fall through to the
    // battlefield.
    if (map.Shown()) {
        if (!map.IsPointOnMap(x, y)) {
            return false;
        }
        point = map.MapToWorld(x, y);
        return true;
    }
    shell::LineHit hit{};
    if (!FarthestHit(x, y, shell::BattlefieldPicking::kWorldMask, hit)) {
        return false;
    }
    point = {hit.point.x, hit.point.y, hit.point.z};
    return true;
}

battle::GroupIndex PickGroupUnderCursor(std::int32_t x, std::int32_t y) {
    const OverlayMapView& map = OverlayMap();
    if (map.Shown()) {
        return map.FindEnemyGroupAt(x, y);
    }
    shell::LineHit hit{};
    // The hit must carry exactly the unit category before its object is looked up as a soldier's
    // model.
    if (!FarthestHit(x, y, shell::BattlefieldPicking::kUnitMask, hit) ||
        hit.category != shell::BattlefieldPicking::kUnitMask) {
        return battle::kNone;
    }
    // Picking needs no null check here, because FarthestHit returns true only when it is
    // installed. An object that belongs to no soldier gives kNone.
    shell::Soldier* unit = shell::battlefieldPicking.Get()->SoldierOfModel(hit.object);
    return unit != nullptr ? battle::soldier_of(*unit).identity.group_index : battle::kNone;
}

CursorCell CursorCellAt(const engine::Vector3& point) {
    CursorCell cell;
    // A point 2.9 cells past the origin falls in column 2. The row works the same way along z.
    const std::int32_t column =
        QN_Util::SaturatedTruncation((point.x - WorldBounds::origin.x) * WorldBounds::inverseCellSize);
    const std::int32_t row =
        QN_Util::SaturatedTruncation((point.z - WorldBounds::origin.z) * WorldBounds::inverseCellSize);
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    const TerrainCell* logic = grid != nullptr ? grid->GetCell(column, row) : nullptr;
    // Column and row are stored only once a cell is found. Without a grid or a cell the result
    // keeps its defaults, kNone for both and value 0.
    if (logic == nullptr) {
        return cell;
    }
    cell.column = column;
    cell.row = row;
    cell.elementValue = ElementValue(logic->bytes[0]);
    return cell;
}
