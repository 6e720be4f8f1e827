#include "battle/GameTables.h"

#include "combat/UnitAnimationLoad.h"
#include "gamedata/GameTables.h"

#include <memory>
#include <vector>

namespace battle {
namespace {

// 48.8 MB: held only while the program runs a game, never copied.
std::unique_ptr<std::vector<std::int32_t>> linkTable;

void FreeTables() {
    RV_GameSystem::ClearGameTables();
    linkTable.reset();
}

} // namespace

bool init_game_tables() {
    FreeTables();
    linkTable = std::make_unique<std::vector<std::int32_t>>(std::size_t{kLinkTableRows} * kLinkTableColumns, 0);
    combat::preload_rifle_animations();
    const bool loaded = load_game_databases();
    RV_GameSystem::StartOptions();
    return loaded;
}

bool load_game_databases() {
    return RV_GameSystem::LoadDatabases();
}

void free_game_tables() {
    FreeTables();
    RV_GameSystem::StopOptions();
}

std::span<std::int32_t> link_table_row(std::int32_t row) {
    if (!linkTable || row < 0 || row >= kLinkTableRows) {
        return {};
    }
    return std::span<std::int32_t>(*linkTable).subspan(std::size_t(row) * kLinkTableColumns, kLinkTableColumns);
}

} // namespace battle
