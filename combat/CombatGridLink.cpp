#include "combat/CombatGridLink.h"

#include "combat/CombatGrids.h"
#include "world/EnvironmentSystem.h"
#include "world/buildings/Buildings.h"

#include <string>

namespace combat {

void CombatGridLink::free_battle_grid() {
    grids_.TearDown();
}

void CombatGridLink::free_movement_grids() {
    grids_.TearDown();
}

void CombatGridLink::attach_battle_grid_to_world() {
    EnvironmentSystemInfo world;
    GetEnvironmentSystem(&world);
    if (world.terrainLogic == nullptr || world.terrainLogic->Columns() <= 0) {
        return;
    }
    const HeightField* heights = world.land != nullptr ? world.land->GetHeightField() : nullptr;
    // A refused map leaves no grid, which every grid query answers as off the map.
    std::string message;
    if (grids_.SetUp(*world.terrainLogic, heights, message)) {
        LinkBuildingsToMap();
    }
}

} // namespace combat
