#pragma once

#include <cstdint>
#include <string>

namespace QN_Net {
class NetManager;
}

namespace battlerun {

// Why the battle is over, as the battle screen sees it at the end of each step, from the battle's own end state:
// a side broken (no fighting soldier left), a side's surrender, a side holding every victory location for the
// capture-all countdown (only with the option that lets it end a battle, as on the screen), or the time limit
// reached on the game clock (a limit of -1 never ends it). The countdown runs over steps, so one watch follows one
// battle, asked once after each step.
class BattleEndWatch {
public:
    // Empty while the battle goes on.
    std::string Check(const QN_Net::NetManager& manager);

private:
    bool countdownRunning_ = false;
    std::int32_t captureAllDeadline_ = 0;
};

// The switch "--hold-to-win": turns on the option that lets the capture-all countdown end a battle while it lives, and
// puts it back as it was after, so that the options file the game writes as it stops keeps the player's own choice.
class HoldingAllWins {
public:
    explicit HoldingAllWins(bool on);
    ~HoldingAllWins();
    HoldingAllWins(const HoldingAllWins&) = delete;
    HoldingAllWins& operator=(const HoldingAllWins&) = delete;

private:
    bool set_ = false;
    bool was_ = false;
};

// How many infantrymen of each side still fight: "BattleRun: fighting soldiers <side 0> <side 1>".
std::string FightingSoldiers();

// Who holds each victory location of the battle and what it is worth, in the battle's order, as the strategic map
// last saw it: "BattleRun: victory locations <value>:<holder> ...", the holder a side, 2 for nobody.
std::string VictoryLocations();

// Ends the battle for the player manager (its awards and results) and says how each slot came out and from what:
// "BattleRun: results <level 0> <level 1> (scores <0> <1>: victory points <0> <1>, force values <0> <1>)", by
// slot, levels 0 major defeat .. 4 major victory, -1 none; a score is its slot's victory points plus force value,
// each scaled by the side's score factor.
std::string EndBattleForPlayers();

} // namespace battlerun
