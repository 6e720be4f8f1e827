#include "battle/BattleCreation.h"

#include "battle/records/BattleNeighbours.h"
#include "battle/records/BattleState.h"
#include "battle/records/Medals.h"
#include "battle/records/Scenario.h"
#include "battle/records/WeaponTable.h"
#include "combat/BattleGridLife.h"
#include "gamedata/SoldierSideList.h"
#include "shell/Application.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "util/2d/Texture.h"
#include "util/ErrorBox.h"

namespace battle {
namespace {

// The steps both creations share before their set-up: no grids and a new battle state.
void MakeGridsAndBattle(BattleNeighbours& around, bool withCoverMap) {
    combat::free_battle_grids();
    if (withCoverMap) {
        around.free_cover_map();
        around.create_cover_map();
    }
    install_scenario(new scenario());
}

// Template 0 of the timed actions.
void refresh_squares_on_timer(std::int32_t /*unused*/) {
    combat::refresh_squares();
}

// What either creation built before a set-up that refused, in reverse. A battle that was not created is never freed,
// so nothing of it may stay behind: the flags' models, for one, would outlive the engine's world they stand in.
void FreeGridsAndBattle(BattleNeighbours& around, bool withCoverMap) {
    if (withCoverMap) {
        around.free_cover_map();
    }
    combat::free_battle_grids();
    free_battle_state();
}

void FreeUncreatedBattle(BattleNeighbours& around) {
    around.free_shell_holes();
    around.free_flag_pool();
    around.free_debris_pool();
    FreeGridsAndBattle(around, true);
}

} // namespace

void create_battle_from_task_forces(std::int32_t /*unused*/, std::int32_t argument) {
    // The combat rules fire rows 0, 1 and 4 and the mine's id without asking whether the table has them.
    if (const std::string fault = weapon_table_fault(); !fault.empty()) {
        QN_Util::ShowErrorBox("The battle cannot start. " + fault);
        return;
    }
    BattleNeighbours& around = neighbours();
    MakeGridsAndBattle(around, true);
    // The medals the last debriefing handed out outlive its battle; this battle's debriefing hands out its own.
    medal_state = MedalState();
    around.free_debris_pool();
    around.free_flag_pool();
    around.create_debris_pool();
    around.create_flag_pool();
    around.free_shell_holes();
    around.create_shell_holes();
    combat::attach_battle_grid_to_world();
    reset_for_setup(*scenario_instance, &refresh_squares_on_timer);
    if (!around.setup_battle(*scenario_instance, argument)) {
        FreeUncreatedBattle(around);
        return;
    }
    around.reset_camera_controller();
    shell::BattleCreated = true;
    shell::BattleDebriefed = false;
}

void create_battle_from_scenario(std::int32_t /*unused*/, std::int32_t argument) {
    BattleNeighbours& around = neighbours();
    MakeGridsAndBattle(around, false);
    combat::attach_battle_grid_to_world();
    reset_for_setup(*scenario_instance, &refresh_squares_on_timer);
    if (!around.setup_world_only(*scenario_instance, argument)) {
        FreeGridsAndBattle(around, false);
        return;
    }
    around.reset_camera_controller();
    around.set_camera_free_mode();
}

void free_battle() {
    BattleNeighbours& around = neighbours();
    around.release_opponent();
    if (shell::BattleWorldLoaded) {
        shell::UnloadWorld();
    }
    combat::free_battle_grids();
    around.free_cover_map();
    around.free_weather_globe();
    around.free_debris_pool();
    around.free_flag_pool();
    around.free_shell_holes();
    free_battle_state();
    // The side lists thread through the soldiers just freed.
    RV_GameSystem::ClearSideSoldierLists();
    shell::Environment().FreeBuildings();
    QN_Util::EvictTextureCache();
    shell::BattleCreated = false;
}

} // namespace battle
