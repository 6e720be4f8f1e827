/*
 * Finds the height at which a ribbon lies, from the loaded land's height field, cells and water
 * level.
 */
#include "battleview/markers/RibbonGround.h"

#include "world/buildings/BuildingElements.h"
#include "world/land/LandSystem.h"
#include "world/terrain/GroundCells.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/TerrainHeight.h"
#include "world/water/WaterAnimClass.h"

float RibbonGround::HeightAt(float x, float z) const {
    float height = 0.0f;
    // Tested before the cells, so a point outside the height field gives 0 even over water.
    if (heights == nullptr || !heights->GetHeight(x, z, height)) {
        return 0.0f;
    }
    const std::int32_t element = cells != nullptr ? cells->ElementTypeAt(x, z) : GroundCells::kOutside;
    if (IsBuildingElement(element)) {
        return height + kAboveBuilding;
    }
    if (element == kShallowWater || element == kDeepWater) {
        // With the water at 1.5 this gives 1.6, however deep the bed lies.
        return waterLevel + kAboveWater;
    }
    return height;
}

bool CurrentRibbonGround(RibbonGround& ground) {
    // On false, `ground` keeps what it held.
    if (EnvironmentLand == nullptr) {
        return false;
    }
    ground.heights = LandHeightField();
    ground.cells = &Ground();
    ground.waterLevel = WaterLevel;
    return true;
}
