#include "tools/battlerun/SingleBattle.h"

#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "gamedata/Battle.h"
#include "gamedata/Campaign.h"
#include "gamedata/ScenarioPaths.h"
#include "platform/fs/FileSystem.h"
#include "shell/base/SharedState.h"

namespace battlerun {
namespace {

// Why the battle of that name did not load: a missing file is no battle at all, a file that is there is damaged.
std::string WhyNotLoaded(const std::string& name) {
    const QN_Util::String entry(name.c_str());
    const QN_Util::String path = RV_GameSystem::BattleEntryPath(false, entry);
    if (!RV_GameSystem::IsPlainEntryName(entry) || !platform::fs::FileExists(path.ToChars())) {
        return "no battle \"" + name + "\"";
    }
    std::string fault = RV_GameSystem::Battle::LoadFault(path, RV_GameSystem::kBattleFile);
    if (fault.empty()) {
        fault = "it does not load";
    }
    return "the battle file " + std::string(path.ToChars()) + " cannot be played: " + fault;
}

// Why a loaded battle was not created: what the set-up needs first is its world.
std::string WhyNotCreated(const std::string& name) {
    const std::string world = RV_GameSystem::CurrentCampaign->GetWorldFilePath().ToChars();
    const std::string why = platform::fs::FileExists(world) ? "" : ": its world " + world + " is missing";
    return "the battle \"" + name + "\" was not created" + why;
}

} // namespace

bool CreateSingleBattle(const std::string& name, std::string& message) {
    RV_GameSystem::CurrentCampaign =
        RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kBattleFile, false, QN_Util::String(name.c_str()));
    if (RV_GameSystem::CurrentCampaign.Get() == nullptr) {
        message = WhyNotLoaded(name);
        return false;
    }
    // The slots go with the last battle; a first battle of an operation starts from empty lists and no points.
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    if (players.GetPlayerCount() == 0) {
        players.CreatePlayers();
    }
    players.ClearPlayerGroups();
    for (std::int32_t slot = 0; slot < players.GetPlayerCount(); ++slot) {
        players.SetPlayerPoints(slot, 0);
    }
    players.LoadPlayerGroups();
    players.LoadPlayerPoints();
    battle::create_battle_from_task_forces(0, 0);
    if (!shell::BattleCreated) {
        message = WhyNotCreated(name);
        return false;
    }
    return true;
}

} // namespace battlerun
