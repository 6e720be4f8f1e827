#pragma once

#include "tools/datakit/scenarios/ScenarioFiles.h"

#include <vector>

namespace datakit {

// "Twin Hills", the kit's short campaign over Hill 115 and Hill 108: two operations of three battles, a small, a
// medium and a large one in each, whose results lead on differently (a victory presses on, a draw turns aside, a
// defeat ends the operation or leads to a last stand), with briefings and victory texts of their own for both sides.
// Each side's points buy its whole list; each battle has a victory location of value 2 and one of value 4, which
// either side may score. The major one is the defender's from the start (the Germans' crest or summit at the Ford,
// the Spur, the Summit and the Crest, the Allies' ford in the Orchard and summit in the Storm): his zone takes it in.
// The minor one is nobody's, so that no side holds every location as the battle opens.
inline constexpr const char* kTwinHillsCampaign = "game\\campaigns\\Twin Hills.cpn";
inline constexpr const char* kTheFordOperation = "game\\operations\\The Ford.op";
inline constexpr const char* kTheCrestsOperation = "game\\operations\\The Crests.op";

// The battles, the two operations and the campaign, under their data-set paths.
std::vector<ScenarioFileSample> TwinHillsFiles();

} // namespace datakit
