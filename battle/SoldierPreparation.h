#pragma once

#include "battle/records/BattleLimits.h"

#include <cstdint>

namespace battle {

class soldier;
class team;

// Set-up for a battle: the battle state reset, then `scen_init_unit`. Draws, in order: the two timer phases, then
// two for every database ammunition value of 1 or more (slot by slot, kind by kind).
void prepare_for_battle(soldier& member);
// Weapons, ammunition by the side's supply, timers and the default slot from the unit database. A negative unit
// class is logged and leaves him unarmed without reading the database.
void scen_init_unit(soldier& member);
// A new soldier joins the team prepared for battle, then named: after last battle's man when one is given, else
// afresh. False, with nothing drawn, when the team could not take him.
bool add_new_soldier(team& squad, SoldierIndex index, const soldier* templateSoldier);

} // namespace battle
