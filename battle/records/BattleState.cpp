#include "battle/records/BattleState.h"

#include "battle/records/IdleSequences.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/ThinkScheduler.h"
#include "gamedata/SoldierNames.h"

namespace battle {

// A soldier name avoided takes one more draw, so names left from battles this machine played alone would set its
// generator apart from the other machine's.
void reset_for_setup(scenario& battle, ActionTimers::Callback squareRefresh) {
    clear_battle_tables();
    battle.reset_for_setup();
    current_weather_value = 0;
    // Set by a pause in an earlier battle, it would otherwise enter this one's state.
    pause_animation_requested = 0;
    set_up_timed_actions(squareRefresh);
    think_scheduler.reset();
    RV_GameSystem::ResetUsedNames();
}

void free_battle_state() {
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

} // namespace battle
