#pragma once

#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/NetworkRole.h"

#include <functional>
#include <string>

namespace battlerun {

// What the battle screens and the debriefings of two machines do once their battle is over, both having ended it at
// the same step, the battle standing still from then on:
//   - the host hands its record of every soldier over and each machine posts its battle end; a client writes the
//     record into its soldiers;
//   - the frame with both ends stops and settles the battle on each machine, "BattleRun: settled at turn <n> hash
//     <digest>" (its turn and the state's digest there, alike on both); each then reports its soldiers' records as the
//     host's record carries them, taken there on both, the host's "BattleRun: data sync sent <digest>", a client's
//     "... applied <digest>", and how its players came out, "BattleRun: results ..." (see BattleEnd.h);
//   - in the debriefing each player hands out his side's medals as a person would on the soldier detail screen,
//     "BattleRun: player <slot> medal <soldier> <kind> sent", and goes on; once both went on, each machine reports
//     the other player's medals it repeated, "BattleRun: player <slot> medal <soldier> <kind> applied".
// With `foreignMedal` the run first sends a medal in the host's name for a soldier of the other player's side, which
// both machines refuse by ending the session. When the other machine goes first the run says so, "BattleRun: the other
// machine is gone after the battle"; false only when the two did not get through within a minute a wait.
bool PlayNetworkDebriefing(HeadlessGame& game, SessionReports& reports,
                           const std::function<void(const std::string&)>& report, bool foreignMedal);

} // namespace battlerun
