/*
 * Judges after each step whether the battle is over and words the reason, and turns a battle's
 * state into one-line reports. The check reads the global scenario, the map manager and the net
 * manager's clock and phase; what it keeps between calls is the capture-all countdown. That
 * countdown starts only while announceEndCountdown is set in the shared options, which
 * HoldingAllWins sets for its own lifetime. The report functions cope with an absent scenario or
 * map, but ending the battle for the players needs a player manager.
 */
#include "tools/battlerun/BattleEnd.h"

#include "ai/MapManager.h"
#include "ai/OwnershipMap.h"
#include "ai/PlayerManager.h"
#include "battle/records/Scenario.h"
#include "battleview/InGameScreen.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"

namespace battlerun {
namespace {

// The side that holds every victory location, or none.
battle::Side SideHoldingAll(const battle::scenario& battle) {
    // The manager is tested in the loop condition, so without one no side holds anything. Sides
    // are tried in ascending order and the first match wins.
    for (battle::Side side = 0; RVI::theMapManager != nullptr && side < battle.side_count; ++side) {
        if (RVI::theMapManager->OwnsAllListedCells(side)) {
            return side;
        }
    }
    return battle::kNone;
}

// Absent options count as off, so the countdown cannot start without them.
bool HoldingAllEndsBattles() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr && options->announceEndCountdown;
}

} // namespace

std::string BattleEndWatch::Check(const QN_Net::NetManager& manager) {
    const battle::scenario* battle = battle::scenario_instance;
    // A named loser is looked at before the countdown and the time limit, so a battle lost in the
    // same step as the limit falls due is reported as lost.
    if (battle != nullptr && battle->losing_side != battle::kNone) {
        // A surrender names the loser as it executes; the side test names one only with the battle decided.
        const std::string side = "side " + std::to_string(battle->losing_side);
        return battle->decided != 0 ? side + " is broken: no fighting soldier left" : side + " surrendered";
    }
    const battle::Side holder = battle != nullptr ? SideHoldingAll(*battle) : battle::kNone;
    // A check that finds no holder drops the countdown, and the next hold gets the full time
    // again: first seen at clock 5000, it falls due at 5000 + kCaptureAllMs.
    if (holder == battle::kNone) {
        countdownRunning_ = false;
    } else if (!countdownRunning_) {
        // Until the countdown may start the deadline moves with the clock, so that it never falls due.
        captureAllDeadline_ = manager.gameClock + InGameScreen::kCaptureAllMs;
        // Phase and option are read only until the countdown starts. Once it runs, turning the
        // option off does not stop it; only a check without a holder does.
        countdownRunning_ = manager.phase != QN_Net::Event::kDeploymentPhase && HoldingAllEndsBattles();
    }
    if (countdownRunning_ && manager.gameClock >= captureAllDeadline_) {
        return "side " + std::to_string(holder) + " held every victory location for " +
               std::to_string(InGameScreen::kCaptureAllMs) + " ms";
    }
    // As on the battle screen, only a positive limit ends a battle (none is -1 here, 0 in a game of single play).
    if (manager.timeLimit > 0 && manager.gameClock >= manager.timeLimit) {
        return "the time limit of " + std::to_string(manager.timeLimit) + " ms";
    }
    return {};
}

HoldingAllWins::HoldingAllWins(bool on) {
    if (QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get(); on && options != nullptr) {
        // Stays false when the switch is off or there are no options, and the destructor then
        // leaves the options alone.
        set_ = true;
        was_ = options->announceEndCountdown;
        options->announceEndCountdown = true;
    }
}

HoldingAllWins::~HoldingAllWins() {
    // The options are fetched anew rather than kept by pointer, so the old value is put back only
    // if they still exist.
    if (QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get(); set_ && options != nullptr) {
        options->announceEndCountdown = was_;
    }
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

std::string VictoryLocations() {
    std::string line = "BattleRun: victory locations";
    const RVI::COwnershipMap* map = RVI::theMapManager != nullptr ? RVI::theMapManager->GetMap() : nullptr;
    for (std::size_t at = 0; map != nullptr && at < map->locationCells.size(); ++at) {
        const std::int32_t index = map->locationCells[at];
        // An index outside the map's cells is skipped, so the line can have fewer entries than the
        // list.
        if (index >= 0 && index < static_cast<std::int32_t>(map->cells.size())) {
            const RVI::CMapCell& cell = map->cells[static_cast<std::size_t>(index)];
            line += ' ' + std::to_string(cell.locationValue) + ':' + std::to_string(cell.locationOwner);
        }
    }
    return line;
}

std::string EndBattleForPlayers() {
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    // Comes before the loop, so that each slot's result and score are read with the battle already
    // ended.
    players.EndBattle();
    std::string levels;
    std::string scores;
    std::string victoryPoints;
    std::string forceValues;
    for (std::int32_t slot = 0; slot < players.GetPlayerCount(); ++slot) {
        const std::int32_t victory =
            RVI::theMapManager != nullptr ? RVI::theMapManager->GetVictoryPoints(players.GetPlayerSide(slot)) : 0;
        // Each number brings its own leading space, so levels 4 and 0 read "results 4 0" below.
        // The four strings grow in one pass, which keeps them in the same slot order.
        levels += ' ' + std::to_string(players.GetBattleResult(slot));
        scores += ' ' + std::to_string(players.GetBattleScore(slot));
        victoryPoints += ' ' + std::to_string(victory);
        forceValues += ' ' + std::to_string(players.GetPlayerForceValue(slot));
    }
    return "BattleRun: results" + levels + " (scores" + scores + ": victory points" + victoryPoints + ", force values" +
           forceValues + ")";
}

} // namespace battlerun
