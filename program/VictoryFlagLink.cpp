/*
 * Answers the victory flags from three sources: the map manager given at construction, the combat
 * grids and the current scenario. The grids and the scenario are looked up anew on each call,
 * because they may come and go with the battle. Without them a query gives zero, neutral or false
 * and a change is dropped.
 */
#include "program/VictoryFlagLink.h"

#include "ai/MapManager.h"
#include "battle/records/Scenario.h"
#include "combat/CombatGrids.h"

std::int32_t VictoryFlagLink::CellOwner(std::int32_t x, std::int32_t z) const {
    return maps_.GetCellOwner(x, z);
}

std::int32_t VictoryFlagLink::GridRows() const {
    const combat::CombatGrids* grids = combat::battleGrids.Get();
    return grids != nullptr ? grids->occupancy.Rows() : 0;
}

std::int32_t VictoryFlagLink::GridColumns() const {
    const combat::CombatGrids* grids = combat::battleGrids.Get();
    return grids != nullptr ? grids->occupancy.Cols() : 0;
}

std::int32_t VictoryFlagLink::SquareCount() const {
    const combat::CombatGrids* grids = combat::battleGrids.Get();
    return grids != nullptr ? static_cast<std::int32_t>(grids->squares.squares.size()) : 0;
}

// The index is not checked against the list: it must lie from 0 to SquareCount() - 1. The owner is
// narrowed to eight bits.
void VictoryFlagLink::SetSquareOwner(std::int32_t square, std::int32_t owner) {
    if (combat::CombatGrids* grids = combat::battleGrids.Get()) {
        grids->squares.squares[static_cast<std::size_t>(square)].owner = static_cast<std::int8_t>(owner);
    }
}

void VictoryFlagLink::MarkOccupancy(std::int32_t row, std::int32_t column, std::uint8_t bits) {
    if (combat::CombatGrids* grids = combat::battleGrids.Get()) {
        grids->occupancy.AddVehicleFlags(grids->occupancy.IndexOf(row, column), bits);
    }
}

std::int32_t VictoryFlagLink::UpdateSquareOwner(std::int32_t square) {
    combat::CombatGrids* grids = combat::battleGrids.Get();
    // The grids work out the new owner from the occupancy and the units; without grids the square
    // counts as neutral.
    return grids != nullptr ? grids->squares.update_owner(square, grids->occupancy, *grids->units) : kNeutral;
}

bool VictoryFlagLink::BattleRunning() const {
    // A scenario that exists but is not running also gives false.
    return battle::scenario_instance != nullptr && battle::scenario_instance->running != 0;
}

void VictoryFlagLink::PostSideEvent(std::int32_t type, std::int32_t side) {
    if (battle::scenario_instance != nullptr) {
        battle::scenario_instance->messages.PostSideEvent(type, static_cast<battle::Side>(side));
    }
}
