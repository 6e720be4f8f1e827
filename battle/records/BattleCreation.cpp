#include "battle/records/BattleCreation.h"

#include "battle/records/BattleNeighbours.h"
#include "battle/records/CombatLink.h"
#include "battle/records/IdleSequences.h"
#include "battle/records/Scenario.h"
#include "battle/records/ThinkScheduler.h"
#include "battle/records/WeaponTable.h"
#include "gamedata/SoldierNames.h"
#include "gamedata/SoldierSideList.h"
#include "shell/Application.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "util/2d/Texture.h"
#include "util/ErrorBox.h"

namespace battle {
namespace {

// The steps both creations share before their set-up: grids and a new battle state.
void MakeGridsAndBattle(BattleNeighbours& around, bool withCoverMap) {
    CombatLink& grids = combat();
    grids.free_battle_grid();
    grids.create_battle_grid();
    if (withCoverMap) {
        around.free_cover_map();
        around.create_cover_map();
    }
    grids.free_movement_grids();
    grids.create_movement_grids();
    install_scenario(new scenario());
}

} // namespace

// A soldier name avoided takes one more draw, so names left from battles this machine played alone would set its
// generator apart from the other machine's.
void reset_for_setup(scenario& battle) {
    clear_battle_tables();
    battle.reset_for_setup();
    current_weather_value = 0;
    set_up_timed_actions();
    think_scheduler.reset();
    RV_GameSystem::ResetUsedNames();
}

namespace {

// The battle state and everything it holds.
void FreeScenario() {
    if (scenario* battle = scenario_instance) {
        release_carried_groups(battle->carry_over_groups);
        battle->carry_over_groups = nullptr;
        battle->free_soldiers();
        battle->free_teams();
        battle->free_groups();
        battle->free_weapon_instances();
    }
    install_scenario(nullptr);
}

// What either creation built before a set-up that refused, in reverse. A battle that was not created is never freed,
// so nothing of it may stay behind: the flags' models, for one, would outlive the engine's world they stand in.
void FreeGridsAndBattle(BattleNeighbours& around, bool withCoverMap) {
    if (withCoverMap) {
        around.free_cover_map();
    }
    combat().free_movement_grids();
    combat().free_battle_grid();
    FreeScenario();
}

void FreeUncreatedBattle(BattleNeighbours& around) {
    around.free_shell_holes();
    around.free_flag_pool();
    around.free_debris_pool();
    FreeGridsAndBattle(around, true);
}

} // namespace

BattleNeighbours& neighbours() {
    static NothingAround nothing;
    BattleNeighbours* installed = battleNeighbours.Get();
    return installed != nullptr ? *installed : nothing;
}

void create_battle_from_task_forces(std::int32_t /*unused*/, std::int32_t argument) {
    // The combat rules fire rows 0, 1 and 4 and the mine's id without asking whether the table has them.
    if (const std::string fault = weapon_table_fault(); !fault.empty()) {
        QN_Util::ShowErrorBox("The battle cannot start. " + fault);
        return;
    }
    BattleNeighbours& around = neighbours();
    MakeGridsAndBattle(around, true);
    around.free_debris_pool();
    around.free_flag_pool();
    around.create_debris_pool();
    around.create_flag_pool();
    around.free_shell_holes();
    around.create_shell_holes();
    combat().attach_battle_grid_to_world();
    reset_for_setup(*scenario_instance);
    if (!around.setup_battle(*scenario_instance, argument)) {
        FreeUncreatedBattle(around);
        return;
    }
    around.reset_camera_controller();
    shell::BattleCreated = true;
}

void create_battle_from_scenario(std::int32_t /*unused*/, std::int32_t argument) {
    BattleNeighbours& around = neighbours();
    MakeGridsAndBattle(around, false);
    combat().attach_battle_grid_to_world();
    reset_for_setup(*scenario_instance);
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
    combat().free_battle_grid();
    around.free_cover_map();
    around.free_weather_globe();
    around.free_debris_pool();
    around.free_flag_pool();
    around.free_shell_holes();
    combat().free_movement_grids();
    FreeScenario();
    // The side lists thread through the soldiers just freed.
    RV_GameSystem::ClearSideSoldierLists();
    shell::Environment().FreeBuildings();
    QN_Util::EvictTextureCache();
    shell::BattleCreated = false;
}

} // namespace battle
