/*
 * Looks up buildings, roofs and water for the camera and passes its precipitation switch on to the
 * weather globe.
 */
#include "battleview/BattleSurroundings.h"

#include "world/buildings/BuildingElements.h"
#include "world/buildings/Buildings.h"
#include "world/terrainlogic/TerrainLogicGrid.h"
#include "world/water/WaterAnimClass.h"
#include "world/weather/WeatherGlobeState.h"

bool BattleSurroundings::IsBuildingElement(std::int32_t type) const {
    // The leading :: is needed: without it the name would find this method, which would call
    // itself without end.
    return ::IsBuildingElement(type);
}

std::int32_t BattleSurroundings::BuildingOnCell(std::int32_t i, std::int32_t j) const {
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    // The cell is checked before the flat number is formed, because a j past the row's end would
    // yield another cell's number. With 100 columns, i 2 and j 5 give 205, but so would i 1 and j
    // 105.
    if (grid == nullptr || grid->GetCell(i, j) == nullptr) {
        return kNoBuilding;
    }
    // The buildings number their cells column by column, a column as long as the grid is wide.
    return FindBuilding(i * grid->Columns() + j);
}

float BattleSurroundings::RoofHeight(std::int32_t building) const {
    const Building* found = BuildingAt(building);
    return found != nullptr ? found->floorHeight : 0.0f;
}

float BattleSurroundings::WaterSurfaceHeight() const {
    return WaterLevel;
}

void BattleSurroundings::SetPrecipitationShown(bool shown) {
    TheWeatherGlobeState.enabled = shown;
}
