#pragma once

#include "battle/records/BattleLimits.h"

namespace battle {

class soldier;

// Engages the target through combat, telling it whether the target is a vehicle or gun (or rides in one) and whether
// his team may still throw; a throw spends one of the team's throws. True when the engagement started.
bool engage_soldier(soldier& member, SoldierIndex target, bool targetIsVehicle);

} // namespace battle
