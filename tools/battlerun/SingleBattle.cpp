#include "tools/battlerun/SingleBattle.h"

#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "gamedata/Campaign.h"
#include "shell/base/SharedState.h"

namespace battlerun {

bool CreateSingleBattle(const std::string& name, std::string& message) {
    RV_GameSystem::CurrentCampaign =
        RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kBattleFile, false, QN_Util::String(name.c_str()));
    if (RV_GameSystem::CurrentCampaign.Get() == nullptr) {
        message = "no battle \"" + name + "\"";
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
        message = "the battle \"" + name + "\" was not created";
        return false;
    }
    return true;
}

} // namespace battlerun
