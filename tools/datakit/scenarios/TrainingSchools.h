#pragma once

#include "tools/datakit/scenarios/ScenarioFiles.h"

#include <vector>

namespace datakit {

// The five schools of basic training, "game/basic/<school>.btl", each a lesson a new player can play and pass: NCO
// School (one rifle squad led up Hill 108's road to the hilltop), Communications School (the barrage, smoke and air
// strike called on the panel, then the hilltop and the farmyard taken), Viewing the Battlefield (the camera and the
// two maps, scouts and snipers sent to Hill 115's ford and crest), Infantry School (fire and movement: a machine gun
// in the shell hole and the squads into the orchard) and Armor School (a tank down Hill 115's road over the ford to
// the mill, the anti-tank gun covering the ford). Both sides field the same groups, bought whole by their points, at
// either end of the map; the lesson's flags lie between, outside both zones. Since neither side's men see the other
// in training and the computer gives no orders, the score is the flags: none held is a draw, some a minor victory,
// all of them a major one; each side's briefing and victory texts say so in the school's own words.
std::vector<ScenarioFileSample> TrainingSchoolFiles();

} // namespace datakit
