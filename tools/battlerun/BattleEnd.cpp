#include "tools/battlerun/BattleEnd.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "battle/records/Scenario.h"
#include "net/NetManager.h"

namespace battlerun {

std::string BattleEndReason(const QN_Net::NetManager& manager) {
    const battle::scenario* battle = battle::scenario_instance;
    if (battle != nullptr && battle->decided != 0 && battle->losing_side != battle::kNone) {
        return "side " + std::to_string(battle->losing_side) + " has no fighting soldier left";
    }
    if (manager.timeLimit != -1 && manager.timeLimit - manager.gameClock < 1) {
        return "the time limit of " + std::to_string(manager.timeLimit) + " ms";
    }
    return {};
}

std::string FightingSoldiers() {
    std::string line = "BattleRun: fighting soldiers";
    const battle::scenario* battle = battle::scenario_instance;
    for (battle::Side side = 0; battle != nullptr && side < battle->side_count; ++side) {
        line += ' ';
        line += std::to_string(battle->fighting_soldiers(side));
    }
    return line;
}

std::string EndBattleForPlayers() {
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    players.EndBattle();
    std::string levels;
    std::string scores;
    std::string victoryPoints;
    std::string forceValues;
    for (std::int32_t slot = 0; slot < players.GetPlayerCount(); ++slot) {
        const std::int32_t victory =
            RVI::theMapManager != nullptr ? RVI::theMapManager->GetVictoryPoints(players.GetPlayerSide(slot)) : 0;
        levels += ' ' + std::to_string(players.GetBattleResult(slot));
        scores += ' ' + std::to_string(players.GetBattleScore(slot));
        victoryPoints += ' ' + std::to_string(victory);
        forceValues += ' ' + std::to_string(players.GetPlayerForceValue(slot));
    }
    return "BattleRun: results" + levels + " (scores" + scores + ": victory points" + victoryPoints + ", force values" +
           forceValues + ")";
}

} // namespace battlerun
