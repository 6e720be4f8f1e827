/*
 * Holds the two player slots and drives their players through a battle. The role set-ups name the
 * slots, and networked_ and host_ then decide which slot is local and which one the computer
 * plays. Init must come first, since Update and OnDeploymentPhase do nothing until active_ is set.
 * The deployment phase gives the set-up input, after which Update first passes a set-up input to
 * the players and later updates them step by step until the battle ends or ReleasePlayers stops
 * it.
 */
#include "ai/PlayerManager.h"

#include "ai/MapManager.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"

namespace RVI {
namespace {

CPlayerManager programPlayers;
// Where a computer playing privately starts its own generator (plus its slot): any value serves, since nothing of
// its play is battle state.
constexpr std::uint32_t kPrivateSeed = 1944;

QN_Util::String OptionsPlayerName() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr ? options->playerName : QN_Util::String();
}

} // namespace

CPlayerManager::CPlayerManager() {
    if (thePlayerManager == nullptr) {
        thePlayerManager = this;
    }
}

// Clears the global pointer only if it points here, so that destroying a second manager leaves the
// program's one in place.
CPlayerManager::~CPlayerManager() {
    ReleasePlayers();
    if (thePlayerManager == this) {
        thePlayerManager = nullptr;
    }
}

// kWaiting has a way out only through the set-up input, while kEnded can go back to kRunning
// without a new set-up.
void CPlayerManager::BuildStateMachine() {
    machine_.Build(kWaiting, {
                                 {kStarting, {{kRunInput, kRunning}, {kEndInput, kEnded}}},
                                 {kRunning, {{kReleaseInput, kWaiting}, {kEndInput, kEnded}}},
                                 {kWaiting, {{kSetUpInput, kStarting}}},
                                 {kEnded, {{kReleaseInput, kWaiting}, {kRunInput, kRunning}}},
                             });
}

void CPlayerManager::Init() {
    BuildStateMachine();
    machine_.GiveInput(kEndInput);
    active_ = true;
    battleSettled_ = false;
}

// Unlike ClearPlayers this keeps results_: with no players left ComputeBattleResults returns
// early, so GetBattleResult still gives the last levels. A second call does nothing, since active_
// is already false.
void CPlayerManager::ReleasePlayers() {
    if (!active_) {
        return;
    }
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        player->ReleasePlayer();
    }
    players_.clear();
    machine_.Drop();
    machine_.GiveInput(kReleaseInput);
    active_ = false;
}

void CPlayerManager::Update() {
    if (!active_ || !machine_.IsBuilt()) {
        return;
    }
    // Step comes before RunState, so an input given by RunState waits for the next Update: the
    // players get their set-up input in one call and their first Update in a later one.
    machine_.Step();
    RunState();
}

void CPlayerManager::RunState() {
    switch (machine_.GetState()) {
        case kStarting:
            for (const QN_Util::RefPtr<CPlayer>& player : players_) {
                player->GiveInput(CPlayer::kSetUpInput);
            }
            machine_.GiveInput(kRunInput);
            break;
        case kRunning:
            for (const QN_Util::RefPtr<CPlayer>& player : players_) {
                player->Update();
            }
            break;
        default:
            break;
    }
}

void CPlayerManager::OnDeploymentPhase() {
    if (active_) {
        machine_.GiveInput(kSetUpInput);
    }
}

// Keeps results_ as long as players_, which ComputeBattleResults relies on when it indexes by
// slot.
void CPlayerManager::AppendPlayer(QN_Util::RefPtr<CPlayer> player) {
    players_.push_back(std::move(player));
    results_.push_back(kNoResult);
}

void CPlayerManager::ClearPlayers() {
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        player->ReleasePlayer();
    }
    players_.clear();
    results_.clear();
}

void CPlayerManager::CreatePlayers() {
    ClearPlayers();
    for (std::int32_t slot = 0; slot < kSlots; ++slot) {
        QN_Util::RefPtr<CPlayer> player(new CPlayer());
        player->Init(slot);
        AppendPlayer(std::move(player));
    }
    // The slots must exist before they get names and sides, because the setters ignore a slot that
    // is not there.
    SetPlayerName(0, OptionsPlayerName());
    SetPlayerSide(0, 0);
    SetPlayerName(1, QN_Util::String("HAL2000"));
    SetPlayerSide(1, 1);
}

void CPlayerManager::SetupSinglePlayer() {
    networked_ = false;
    host_ = true;
    SetPlayerName(0, OptionsPlayerName());
    SetPlayerName(1, QN_Util::String("COMPUTER"));
}

void CPlayerManager::SetupHost() {
    networked_ = true;
    host_ = true;
    SetPlayerName(0, OptionsPlayerName());
    SetPlayerName(1, QN_Util::String("UNINITIALIZED"));
}

void CPlayerManager::SetupClient() {
    networked_ = true;
    host_ = false;
    SetPlayerName(0, QN_Util::String("UNINITIALIZED"));
    SetPlayerName(1, OptionsPlayerName());
}

// The remote side follows from slot 0's, so that one must be set first: host side 0 gives 1, any
// other gives 0.
void CPlayerManager::SetRemotePlayer(const QN_Util::String& name) {
    SetPlayerName(1, name);
    if (CPlayer* remote = GetPlayer(1)) {
        remote->SetSide(GetPlayerSide(0) != 0 ? 0 : 1);
    }
}

// Sets both sides together so that they stay opposite: host side 1 puts the client on 0.
void CPlayerManager::SetHostPlayer(const QN_Util::String& name, Side side) {
    SetPlayerName(0, name);
    if (CPlayer* host = GetPlayer(0)) {
        host->SetSide(side);
    }
    if (CPlayer* client = GetPlayer(1)) {
        client->SetSide(side == 0 ? 1 : 0);
    }
}

// In a network game no slot counts as the computer's, not even one it plays privately. On a client
// playing on alone the answer is true for slot 0, since host_ stays false.
bool CPlayerManager::IsComputerSlot(std::int32_t slot) const {
    if (networked_) {
        return false;
    }
    return slot == GetComputerSlot() || (computerPlaysBoth_ && (slot == 0 || slot == 1));
}

bool CPlayerManager::IsLocalSlot(std::int32_t slot) const {
    if (!networked_) {
        return true;
    }
    return host_ ? slot == 0 : slot == 1;
}

CPlayer* CPlayerManager::GetPlayer(std::int32_t slot) const {
    if (slot < 0 || slot >= GetPlayerCount()) {
        return nullptr;
    }
    return players_[static_cast<std::size_t>(slot)].Get();
}

std::int32_t CPlayerManager::FindPlayerBySide(Side side) const {
    for (std::int32_t slot = 0; slot < GetPlayerCount(); ++slot) {
        if (GetPlayer(slot)->GetSide() == side) {
            return slot;
        }
    }
    return battle::kNone;
}

std::deque<QN_Util::RefPtr<CPlayer>> CPlayerManager::GetEnemyPlayers(Side side) const {
    std::deque<QN_Util::RefPtr<CPlayer>> enemies;
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        if (player->GetSide() != side) {
            enemies.push_back(player);
        }
    }
    return enemies;
}

// The lists are chosen by side, not by slot, so the sides must be settled before this runs.
void CPlayerManager::LoadPlayerGroups() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return;
    }
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        player->AddAvailableGroups(campaign->GetGroupList(player->GetSide()));
        player->AddForceGroups(campaign->GetReserveList(player->GetSide()));
    }
}

// Points are added to what the player has, so a second call credits the same sum again.
void CPlayerManager::LoadPlayerPoints() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return;
    }
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        player->AddPoints(campaign->GetPurchasePoints(player->GetSide()));
    }
}

void CPlayerManager::ClearPlayerGroups() {
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        player->ClearGroupLists();
    }
}

void CPlayerManager::BuyComputerForces() {
    for (std::int32_t slot = 0; slot < GetPlayerCount(); ++slot) {
        if (IsComputerSlot(slot)) {
            GetPlayer(slot)->BuyForces();
        }
    }
}

// The two tests cannot both hold: one needs single play, the other a network game. A private
// player gets its generator before it starts; on a client that is slot 1 with seed 1944 + 1 =
// 1945.
void CPlayerManager::StartComputerPlayers() {
    for (std::int32_t slot = 0; slot < GetPlayerCount(); ++slot) {
        if (IsPrivateComputerSlot(slot)) {
            GetPlayer(slot)->PlayPrivately(kPrivateSeed + static_cast<std::uint32_t>(slot));
        }
        if (IsComputerSlot(slot) || IsPrivateComputerSlot(slot)) {
            GetPlayer(slot)->Start();
        }
    }
}

void CPlayerManager::ReportGroupReady(GroupIndex group) {
    const battle::full_group* found = battle::group_at(group);
    if (found == nullptr) {
        return;
    }
    if (CPlayer* player = GetPlayer(found->player_slot)) {
        player->ReportGroupReady(group);
    }
}

void CPlayerManager::RequestAllTaskForceActions() {
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        player->RequestTaskForceActions();
    }
}

// Both machines of a network game must reach the same hash, and a private computer's plans exist
// on one of them only, so there just the players' records go in.
void CPlayerManager::AddToStateHash(QN_Util::StateHasher& hasher) const {
    machine_.AddToStateHash(hasher);
    hasher.AddBool(active_);
    hasher.AddBool(battleSettled_);
    hasher.AddInt32(GetPlayerCount());
    for (const QN_Util::RefPtr<CPlayer>& player : players_) {
        if (ComputerPlayIsBattleState()) {
            player->AddToStateHash(hasher);
        } else {
            player->AddRecordToStateHash(hasher);
        }
    }
}

} // namespace RVI
