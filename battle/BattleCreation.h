#pragma once

#include <cstdint>

namespace battle {

// A new battle once the task forces are bought: the grids, the cover map and the pools made anew, a new battle
// state in place of the last, set up with `argument`; the battle counts as loaded afterwards. A weapon table that
// lacks a row or id the combat rules name refuses the battle with an error box and changes nothing.
void create_battle_from_task_forces(std::int32_t unused, std::int32_t argument);
// The same for the game screen's world-only battle: grids and battle state, no cover map or pools; the camera
// controller is left in its free mode and the loaded flag as it was.
void create_battle_from_scenario(std::int32_t unused, std::int32_t argument);
// Ends the loaded battle: the opponent's managers, the world, the grids and pools, the carried-over groups and the
// battle's objects, then the battle state itself; the battle counts as not loaded afterwards.
void free_battle();

} // namespace battle
