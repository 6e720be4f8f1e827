#pragma once

#include "tools/datakit/scenarios/Hill108Battles.h"

#include <vector>

namespace datakit {

// Hill 108 Stand: the Allies hold the farm at the hill's foot with a rifle squad and a machine gun (columns 20-28,
// rows 3-8: world x 200-290, z 30-90), and its farmhouse, a victory location of value 4, is theirs from the start; a
// German platoon of a rifle squad, a machine gun and a mortar comes from the road's far end beyond the summit (columns
// 17-24, rows 28-30: x 170-250, z 280-310) to take it, and the orchard between (value 2), which nobody holds. Each
// side's points buy its whole list.
BattleSample StandBattle();

// The operation "Bridgehead" ("game/operations/bridgehead.op"): Hill 108 Stand, then Hill 108 Small whatever the
// result, so that the squad kept from the first battle, its wounded replaced, fights the second; and the battle
// itself ("game/battles/hill 108 stand.btl").
std::vector<ScenarioFileSample> BridgeheadFiles();

} // namespace datakit
