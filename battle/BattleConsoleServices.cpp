/*
 * Hands the console's save request to the custom battle file's writer.
 */
#include "battle/BattleConsoleServices.h"

#include "battle/CustomBattleFile.h"

namespace battle {

bool BattleConsoleServices::SaveCustomBattle(const std::string& name) {
    return save_custom_battle(name);
}

} // namespace battle
