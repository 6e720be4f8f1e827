#pragma once

#include "tools/datakit/scenarios/Hill108Battles.h"

#include <vector>

namespace datakit {

// Hill 108 Stand: a rifle squad a side to buy, the German one a machine-gun team, on zones two cells apart in the
// map's south-west quarter (columns 6-11, rows 2-5 and 8-11: world x 60-120, z 20-60 and 80-120), so that the two
// fight from the start. No victory location: the Allied squad, which outnumbers the team, wins with a man or so
// wounded and the rest fit.
BattleSample StandBattle();

// The operation "Bridgehead" ("game/operations/bridgehead.op"): Hill 108 Stand, then Hill 108 Small whatever the
// result, so that the squad kept from the first battle, its wounded replaced, fights the second; and the battle
// itself ("game/battles/hill 108 stand.btl").
std::vector<ScenarioFileSample> BridgeheadFiles();

} // namespace datakit
