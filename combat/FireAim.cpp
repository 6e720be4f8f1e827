/*
 * Scatters a shot's aim point around its target and tells whether a weapon is a vehicle's main
 * gun, working from the records passed in, the fire draws and the ground height.
 */
#include "combat/FireAim.h"

#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "world/terrain/TerrainHeight.h"

namespace combat {

void scatter_aim_point(battle::soldier& shooter, float scale) {
    // The draws stay in separate statements so that their order is fixed; inside one expression
    // C++ would leave it open. With a = 200, b = 700 and a scale of 10, the point moves 5 along x.
    const std::int32_t a = fire_draw() % 1000;
    const std::int32_t b = fire_draw() % 1000;
    const std::int32_t c = fire_draw() % 1000;
    const std::int32_t e = fire_draw() % 1000;
    const float dx = static_cast<float>(b - a) * 0.001f * scale;
    const float dz = static_cast<float>(e - c) * 0.001f * scale;
    engine::Vector3 point{shooter.target_point.x + dx, shooter.target_point.y, shooter.target_point.z + dz};
    if (const CombatGrids* grids = battleGrids.Get(); grids != nullptr && grids->Exists()) {
        grids->cells.transform.grid_to_world(grids->cells.clamp_to_grid(grids->cells.transform.world_to_grid(point)));
    }
    point.y = TerrainHeight(point.x, point.z);
    shooter.aim_point = point;
}

bool is_main_gun(const battle::team_record& record, const battle::weapon_instance& instance) {
    // A column value other than 1 selects set 0.
    const std::int32_t mainSet = record.vehicle[battle::team_record::kMainSetColumn] == 1 ? 1 : 0;
    return instance.team_record == record.index && instance.mount == 0 && instance.set == mainSet;
}

} // namespace combat
