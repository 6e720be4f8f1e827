#pragma once

#include <string>
#include <vector>

namespace battlerun {

// Sets up the next battle of the saved game "<name>" of the install folder ("game\save\operations\<name>.sav", or
// else "game\save\campaigns\<name>.sav") as a loaded game reaches it: the game and its settings loaded as mission
// selection loads them, the players read back as the strategic map reads them, each person's slot fielding the force
// it holds, with the men the last battle kept, and the computer's buying its own. False with a message when there is
// no such saved game, it does not read, its battle is not created or lacks its forces' models (UnitModelCheck.h).
// `carried` receives the names of the men the saved game kept, read before the battle's build seeds the generators.
bool CreateSavedGameBattle(const std::string& name, std::string& message, std::vector<std::string>& carried);

// "BattleRun: the saved game "<name>" carries over <n> men; <k> are fielded", then the names of the men fielded: the
// men `carried` names found among the soldiers of the battle created.
std::string CarriedMenLine(const std::string& name, const std::vector<std::string>& carried);

} // namespace battlerun
