#pragma once

#include <string>
#include <vector>

// The holders through which a running battle reaches the parts above it (`QN_Util::Installed`), and whether each is
// filled now: while a battle runs, an empty one would leave its users on the holder's plain "not running" answers.
struct BattleHolder {
    // Who fills it while a battle runs: the simulation's links (the game and the headless runner alike), the game
    // alone (its window, loop, input, sound, screens and battle view), or only a test or the runner, to watch or
    // steer what passes through it (the holder's own answer is then the game's: a log line goes to the debugger
    // output only, the camera reads the input devices, a session message goes to the running manager).
    enum class Filler { Simulation, Game, Test };

    std::string name;
    Filler filler;
    bool filled;
};

std::vector<BattleHolder> BattleHolders();

// The names of the holders that should be filled while a battle runs and are not, separated by spaces: those of the
// simulation, and with `game` those the game alone fills too. Empty when all are filled.
std::string UnfilledBattleHolders(bool game);
