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

// Ends the battle for the player manager (its awards and results) and says how each slot came out:
// "BattleRun: results <slot 0's level> <slot 1's level>", levels 0 major defeat .. 4 major victory, -1 none.
std::string EndBattleForPlayers();

} // namespace battlerun
