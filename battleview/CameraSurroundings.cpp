#include "battleview/CameraSurroundings.h"

#include "world/land/LandSystem.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

bool CameraSurroundings::EnvironmentExists() const {
    return EnvironmentLand != nullptr && EnvironmentTerrainLogic != nullptr;
}

float CameraSurroundings::GroundHeight(float x, float z) const {
    const HeightField* field = EnvironmentLand != nullptr ? EnvironmentLand->GetHeightField() : nullptr;
    float height = 0.0f;
    if (field == nullptr || field->Empty() || !field->GetHeight(x, z, height)) {
        return 0.0f;
    }
    return height;
}

std::int32_t CameraSurroundings::GridColumns() const {
    return EnvironmentTerrainLogic != nullptr ? EnvironmentTerrainLogic->Columns() : 0;
}

std::int32_t CameraSurroundings::GridRows() const {
    return EnvironmentTerrainLogic != nullptr ? EnvironmentTerrainLogic->Rows() : 0;
}

std::int32_t CameraSurroundings::ElementType(std::int32_t i, std::int32_t j) const {
    const TerrainCell* cell = EnvironmentTerrainLogic != nullptr ? EnvironmentTerrainLogic->GetCell(i, j) : nullptr;
    return cell != nullptr ? cell->bytes[0] : TerrainLogicGrid::kNoElement;
}

CameraSurroundings& Surroundings() {
    return InstalledOrStandIn(cameraSurroundings);
}
