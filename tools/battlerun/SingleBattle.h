#pragma once

#include "tools/battlerun/OrderScript.h"

#include <string>
#include <vector>

namespace battlerun {

// Loads "game\battles\<name>.btl" as the current campaign and creates its battle by the game's own road into a battle
// (screens/BattleRoad.h): the computer's slots buy their forces, a person's slot fields the force `bought` names for
// it, as his purchase settled it, or else the battle file's list of its side. False with a message when the battle
// cannot be loaded or created, or a bought group is of no known type.
bool CreateSingleBattle(const std::string& name, std::string& message, const std::vector<ScriptedForce>& bought = {});

// "its world <path> is missing" when the current campaign's world file is not there, else empty: checked before the
// battle's creation, which would only say that it needs a world.
std::string MissingWorld();

} // namespace battlerun
