#pragma once

#include <string>

namespace battlerun {

// Loads "game\battles\<name>.btl" as the current campaign and creates its battle by the game's own road into a battle
// (screens/BattleRoad.h), nothing bought: the computer's slots buy their forces, the human's field the battle's list.
// False with a message when the battle cannot be loaded or created.
bool CreateSingleBattle(const std::string& name, std::string& message);

} // namespace battlerun
