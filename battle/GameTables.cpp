#include "battle/GameTables.h"

#include "combat/UnitAnimationLoad.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/GameTables.h"
#include "world/textures/TextureFolders.h"

#include <cstdlib>
#include <memory>

namespace battle {
namespace {

struct FreeDeleter {
    void operator()(std::int32_t* table) const { std::free(table); }
};

// 48.8 MB: held only while the program runs a game, never copied. calloc hands out zero pages the system maps only
// when a row is first written, so the rows nothing fills take no resident memory.
std::unique_ptr<std::int32_t[], FreeDeleter> linkTable;

void FreeTables() {
    RV_GameSystem::ClearGameTables();
    linkTable.reset();
}

} // namespace

bool init_game_tables() {
    FreeTables();
    linkTable.reset(
        static_cast<std::int32_t*>(std::calloc(std::size_t{kLinkTableRows} * kLinkTableColumns, sizeof(std::int32_t))));
    combat::preload_rifle_animations();
    const bool loaded = load_game_databases();
    RV_GameSystem::StartOptions();
    // The engine's texture folders follow the saved texture option from the start, as the 2D pictures' do.
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    SetTextureFolders(options == nullptr || options->highResTextures ? 1 : 0);
    return loaded && linkTable != nullptr;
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
    return {linkTable.get() + std::size_t(row) * kLinkTableColumns, std::size_t{kLinkTableColumns}};
}

} // namespace battle
