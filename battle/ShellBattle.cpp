#include "battle/ShellBattle.h"

#include "battle/GameTables.h"

namespace battle {

void ShellBattle::InitGameTables() {
    init_game_tables();
}

void ShellBattle::FreeGameTables() {
    free_game_tables();
}

} // namespace battle
