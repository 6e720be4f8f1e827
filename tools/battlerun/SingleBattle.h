#pragma once

#include <string>

namespace battlerun {

// Loads "game\battles\<name>.btl" as the current campaign, gives the players its groups to buy and its points as the
// strategic screen does, and creates the battle: the computer's slots buy their forces, the human's field the
// battle's list. False with a message when the battle cannot be loaded or created.
bool CreateSingleBattle(const std::string& name, std::string& message);

} // namespace battlerun
