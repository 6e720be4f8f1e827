/*
 * Builds and tears down the overlays of a battle, and reads for the shell what lies under the
 * pointer. Each overlay is owned here by a unique_ptr and lent to other code through a global
 * holder. An overlay is therefore installed after it is made and removed before it is freed, or
 * the holder would point at a dead object.
 */
#include "battleview/BattleViewLink.h"

#include "battleview/CameraControllerClass.h"
#include "battleview/markers/MarkerElementController.h"
#include "battleview/markers/MarkerFactory.h"
#include "battleview/markers/OrderMarkersClass.h"
#include "battleview/markers/SoldierDataGraphicsController.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "battleview/orders/SelectionBoxClass.h"
#include "gamedata/ElementTable.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

namespace {

constexpr std::size_t kElementNameLength = 24;

} // namespace

BattleViewLink::BattleViewLink() = default;

BattleViewLink::~BattleViewLink() {
    // The holders outlive this link, so the overlays must leave them before the members are
    // destroyed.
    DestroyBattleOverlays();
}

void BattleViewLink::CreateBattleOverlays() {
    // A second call without a teardown would otherwise free overlays that are still installed when
    // the pointers are assigned.
    DestroyBattleOverlays();
    orderLineSituation.Install(orderLines_);
    markerElements_ = std::make_unique<MarkerElementController>();
    markerElementController.Install(*markerElements_);
    markers_ = std::make_unique<MarkerFactory>();
    markerFactory.Install(*markers_);
    soldierMarkers_ = std::make_unique<SoldierDataGraphicsController>();
    soldierDataGraphics.Install(*soldierMarkers_);
    // The same object serves two holders, so the teardown has to take it out of both before
    // freeing it.
    frameMarkerElements.Install(*soldierMarkers_);
    orders_ = std::make_unique<OrderPlacementClass>();
    orderPlacement.Install(*orders_);
    orderMarkers_ = std::make_unique<OrderMarkersClass>();
    orderMarkers.Install(*orderMarkers_);
}

void BattleViewLink::DestroyBattleOverlays() {
    // The pointer tests let this run twice in a row, or before anything was created.
    if (orderMarkers_) {
        orderMarkers.Remove(*orderMarkers_);
        orderMarkers_.reset();
    }
    if (orders_) {
        orderPlacement.Remove(*orders_);
        orders_.reset();
    }
    selectionBox.Hide();
    if (soldierMarkers_) {
        frameMarkerElements.Remove(*soldierMarkers_);
        soldierDataGraphics.Remove(*soldierMarkers_);
        soldierMarkers_.reset();
    }
    if (markerElements_) {
        markerElementController.Remove(*markerElements_);
        markerElements_.reset();
    }
    if (markers_) {
        markerFactory.Remove(*markers_);
        markers_.reset();
    }
    // The order lines are a plain member that lives as long as the link, so they are only removed,
    // not freed. At the first creation this runs before they were ever installed.
    orderLineSituation.Remove(orderLines_);
}

bool BattleViewLink::OrderPlacementExists() const {
    return orderPlacement.Get() != nullptr;
}

shell::BattleViewServices::PointerProbe BattleViewLink::ProbeUnderPointer() const {
    PointerProbe probe;
    const OrderPlacementClass* placement = orderPlacement.Get();
    if (placement == nullptr) {
        return probe;
    }
    // The probe fills in stages: without a cell, the height and element value are still returned
    // while the cell byte and name keep their defaults.
    probe.groundHeight = placement->GetCursorHeight();
    probe.elementValue = placement->GetCursorElementValue();
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    const TerrainCell* cell =
        grid != nullptr ? grid->GetCell(placement->GetCursorColumn(), placement->GetCursorRow()) : nullptr;
    if (cell == nullptr) {
        return probe;
    }
    probe.cellByte = cell->bytes[1];
    const RV_GameSystem::ElementDataBase& elements = RV_GameSystem::elements_data_base;
    // The cell's first byte indexes the element records, so it must stay below their count;
    // otherwise the name is left at its default.
    if (cell->bytes[0] < elements.count) {
        probe.elementName = elements.records[cell->bytes[0]].GetText(0, kElementNameLength);
    }
    return probe;
}

void BattleViewLink::UpdateCamera(float stepSeconds) {
    TheCameraController.Update(stepSeconds);
}
