#include "screens/BattleRoad.h"

#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "gamedata/Scenario.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "shell/base/SharedState.h"
#include "shell/console/Console.h"
#include "util/RandomDraws.h"

#include <cstddef>

namespace screens {
namespace {

constexpr const char* kNoSaveName = "default";

std::size_t SlotIndex(std::int32_t slot) {
    return static_cast<std::size_t>(slot);
}

} // namespace

bool MakeBattleCurrent(const QN_Util::String& name) {
    if (QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
        options->gameType = RV_GameSystem::kBattleFile;
        options->isSavedGame = false;
        options->saveName = kNoSaveName;
    }
    RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kBattleFile, false, name);
    if (RV_GameSystem::CurrentCampaign.Get() == nullptr || RVI::thePlayerManager == nullptr) {
        return false;
    }
    // A first battle: no saved game to read the players back from, nothing carried over from an earlier one.
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    players.CreatePlayers();
    players.LoadPlayerGroups();
    players.LoadPlayerPoints();
    // The readers that keep the options' side (the selection, the battle messages, the maps' groups) play the side
    // the players were made with, whatever an earlier game stored.
    if (QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
        options->localSide = players.GetLocalSide();
    }
    return true;
}

TaskForces CopyFromPlayers(std::int32_t skippedSlot) {
    TaskForces forces;
    if (RVI::thePlayerManager == nullptr) {
        return forces;
    }
    const RVI::CPlayerManager& players = *RVI::thePlayerManager;
    const std::int32_t count = players.GetPlayerCount();
    forces.available.resize(SlotIndex(count));
    forces.chosen.resize(SlotIndex(count));
    forces.points.resize(SlotIndex(count), 0);
    for (std::int32_t slot = 0; slot < count; ++slot) {
        if (slot == skippedSlot) {
            continue;
        }
        if (const RVI::GroupList* available = players.GetAvailableGroups(slot)) {
            forces.available[SlotIndex(slot)] = *available;
        }
        if (const RVI::GroupList* chosen = players.GetPlayerGroups(slot)) {
            forces.chosen[SlotIndex(slot)] = *chosen;
        }
        forces.points[SlotIndex(slot)] = players.GetPlayerPoints(slot);
    }
    return forces;
}

void CopyToPlayers(TaskForces& forces) {
    if (RVI::thePlayerManager == nullptr) {
        return;
    }
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    for (std::int32_t slot = 0; slot < players.GetPlayerCount() && SlotIndex(slot) < forces.points.size(); ++slot) {
        RVI::GroupList& available = forces.available[SlotIndex(slot)];
        available.ClearReserves();
        players.CopyPlayerGroups(slot, forces.chosen[SlotIndex(slot)]);
        players.CopyAvailableGroups(slot, available);
        players.SetPlayerPoints(slot, forces.points[SlotIndex(slot)]);
    }
}

void CreateBattleFromForces(TaskForces& forces, std::uint32_t seed) {
    CopyToPlayers(forces);
    // The menus may have run turns of the battle before (and moved the phase) since mission selection forgot it.
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->ForgetEarlierBattle();
    }
    QN_Util::SeedCRand(seed);
    QN_Util::SeedEngineRand(seed);
    battle::create_battle_from_task_forces(0, 0);
    QN_Util::SpendSeedOnBattle(seed);
}

void LoadBattle(TaskForces& forces, std::uint32_t seed) {
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (manager != nullptr) {
        manager->SetKeepAliveEnabled(false);
    }
    CreateBattleFromForces(forces, seed);
    // A battle that was not made is not announced as loaded, nor are its console lines run.
    if (!shell::BattleCreated) {
        return;
    }
    if (manager != nullptr) {
        const QN_Util::RefPtr<QN_Net::Event> loaded(
            new QN_Net::EventDataLoaded(manager->phase, manager->nextFrameTurn, manager->LocalSlot()));
        manager->EnqueueEvent(loaded.Get());
    }
    shell::RunCustomBattleConsoleLines();
}

} // namespace screens
