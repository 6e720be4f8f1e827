#include "combat/CombatGridLink.h"

#include "combat/CombatGrids.h"
#include "combat/Engagement.h"
#include "combat/WeaponChoice.h"
#include "world/EnvironmentSystem.h"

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
    grids_.SetUp(*world.terrainLogic, heights, message);
}

bool CombatGridLink::engage_unit(battle::soldier& member, battle::SoldierIndex target, bool reserved, bool mayThrow) {
    return combat::engage_unit(member, target, reserved, mayThrow);
}

bool CombatGridLink::engage_point(battle::soldier& member, const engine::Vector3& point, bool smoke, bool mayThrow) {
    return combat::engage_point(member, point, smoke, mayThrow);
}

bool CombatGridLink::has_weapon_in_range(const battle::soldier& member, std::int32_t distance) {
    return combat::has_weapon_in_range(member, distance);
}

std::int32_t CombatGridLink::max_weapon_range(const battle::soldier& member) {
    return combat::max_weapon_range(member);
}

} // namespace combat
