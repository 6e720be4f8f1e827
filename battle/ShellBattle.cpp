/*
 * Passes the shell's calls on to the battle functions and to the current scenario. Where a method
 * reads the scenario itself, it tests the pointer first and answers false, 0 or null, or does
 * nothing, when there is no battle. The calls for tables, spotting, soldiers and action timers go
 * straight on without that test.
 */
#include "battle/ShellBattle.h"

#include "battle/BattleCreation.h"
#include "battle/GameTables.h"
#include "battle/SoldierStep.h"
#include "battle/records/ActionTimers.h"
#include "battle/records/Scenario.h"
#include "combat/DebugPointList.h"
#include "shell/base/SharedState.h"

#include <cmath>

namespace battle {

void ShellBattle::InitGameTables() {
    init_game_tables();
}

void ShellBattle::FreeGameTables() {
    free_game_tables();
}

void ShellBattle::FreeBattle() {
    free_battle();
}

bool ShellBattle::ScenarioExists() const {
    return scenario_instance != nullptr;
}

bool ShellBattle::BattleStarted() const {
    return scenario_instance != nullptr && scenario_instance->started != 0;
}

bool ShellBattle::BattleFinished() const {
    return scenario_instance != nullptr && scenario_instance->finished != 0;
}

void ShellBattle::ClearDebugPoints() {
    combat::debug_points.Clear();
}

void ShellBattle::SpottingPass() {
    spotting_pass();
}

void ShellBattle::UpdateSoldiers() {
    update_soldiers(shell::StepMs);
}

// The timers count whole milliseconds, so the step is rounded to the nearest: 0.0167 seconds gives
// 17, where truncation would give 16 and fall behind over many steps.
void ShellBattle::TickActionTimers(float stepSeconds) {
    constexpr float kMsPerSecond = 1000.0f;
    action_timers.Tick(static_cast<std::int32_t>(std::lround(stepSeconds * kMsPerSecond)));
}

std::int32_t ShellBattle::SoldierCount() const {
    return scenario_instance != nullptr ? scenario_instance->soldier_count : 0;
}

std::int32_t ShellBattle::TeamCount() const {
    return scenario_instance != nullptr ? scenario_instance->team_count : 0;
}

std::int32_t ShellBattle::GroupCount() const {
    return scenario_instance != nullptr ? scenario_instance->group_count : 0;
}

void ShellBattle::UpdateGroupStatus() {
    if (scenario_instance != nullptr) {
        scenario_instance->update_group_status();
    }
}

// The pointer leads into the scenario itself, so it must not be kept beyond the life of that
// battle.
QN_Util::GameTimer* ShellBattle::SpottingTimer() {
    return scenario_instance != nullptr ? &scenario_instance->spotting_timer : nullptr;
}

QN_Util::GameTimer* ShellBattle::RegionTimer() {
    return scenario_instance != nullptr ? &scenario_instance->region_timer : nullptr;
}

void ShellBattle::UpdateAi() {
    if (scenario_instance != nullptr) {
        scenario_instance->update_ai();
    }
}

} // namespace battle
