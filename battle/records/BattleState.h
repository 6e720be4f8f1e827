#pragma once

#include "battle/records/ActionTimers.h"

namespace battle {

class scenario;

// The battle state's own part of a battle's creation and freeing, which the rules' creation wraps in the grids,
// the world and the pools.

// What every set-up starts with: empty tables, the battle state's set-up values, the weather a fresh program has (a
// battle file without one must not inherit the last battle's), fresh timed actions (the square refresh calling
// `squareRefresh`), a fresh thinking scheduler and no soldier name drawn yet.
void reset_for_setup(scenario& battle, ActionTimers::Callback squareRefresh);
// The installed battle state and everything it holds, carried-over groups included; none is installed afterwards.
void free_battle_state();

} // namespace battle
