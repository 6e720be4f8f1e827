/*
 * Builds the battle's grids from the loaded world, tears them down, and passes them the timed
 * square refresh and the weather's sight cost. Each function fetches the installed grids itself
 * and does nothing without them, so callers need no check of their own.
 */
#include "combat/BattleGridLife.h"

#include "combat/CombatGrids.h"
#include "world/EnvironmentSystem.h"
#include "world/buildings/Buildings.h"

#include <string>

namespace combat {

void attach_battle_grid_to_world() {
    CombatGrids* grids = battleGrids.Get();
    EnvironmentSystemInfo world;
    GetEnvironmentSystem(&world);
    if (grids == nullptr || world.terrainLogic == nullptr || world.terrainLogic->Columns() <= 0) {
        return;
    }
    const HeightField* heights = world.land != nullptr ? world.land->GetHeightField() : nullptr;
    // A refused map leaves no grid, which every grid query answers as off the map.
    std::string message;
    // Buildings are tied in only after SetUp succeeds. A world without land still gets this far,
    // with null heights.
    if (grids->SetUp(*world.terrainLogic, heights, message)) {
        LinkBuildingsToMap();
    }
}

void free_battle_grids() {
    if (CombatGrids* grids = battleGrids.Get()) {
        grids->TearDown();
    }
}

void refresh_squares() {
    if (CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->Exists()) {
        grids->squares.update_owners_action(grids->occupancy, *grids->units);
    }
}

void set_weather_sight_cost(std::int32_t cost) {
    if (CombatGrids* grids = battleGrids.Get()) {
        grids->cells.weather_sight_cost = cost;
    }
}

} // namespace combat
