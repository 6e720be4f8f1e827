#pragma once

#include <string>

namespace QN_Net {
class NetManager;
}

namespace battlerun {

// Why the battle is over, as the battle screen sees it at the end of a step: a side with no fighting soldier left,
// or the time limit reached on the game clock (a limit of -1 never ends it). Empty while the battle goes on.
std::string BattleEndReason(const QN_Net::NetManager& manager);

// How many infantrymen of each side still fight: "BattleRun: fighting soldiers <side 0> <side 1>".
std::string FightingSoldiers();

// Ends the battle for the player manager (its awards and results) and says how each slot came out and from what:
// "BattleRun: results <level 0> <level 1> (scores <0> <1>: victory points <0> <1>, force values <0> <1>)", by
// slot, levels 0 major defeat .. 4 major victory, -1 none; a score is its slot's victory points plus force value,
// each scaled by the side's score factor.
std::string EndBattleForPlayers();

} // namespace battlerun
