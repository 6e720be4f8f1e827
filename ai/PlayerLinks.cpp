/*
 * Puts the player manager behind an interface for its callers, mostly by passing each call
 * straight on. It adds work where a call also concerns the map, switching ownership updates on at
 * deployment and off at the battle's end, and where lists or players have to be handed out in
 * another form. It holds only a reference, so the manager must outlive it.
 */
#include "ai/PlayerLinks.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"

namespace RVI {

PlayerLinks::PlayerLinks(CPlayerManager& players) : players_(players) {
    // Players are created only when there are none, so linking to a manager that is already filled
    // keeps its players.
    if (players_.GetPlayerCount() == 0) {
        players_.CreatePlayers();
    }
}

bool PlayerLinks::IsNetworkGame() const {
    return players_.IsNetworkGame();
}

std::int32_t PlayerLinks::IsClient() const {
    return players_.IsClient();
}

void PlayerLinks::SetupSinglePlayer() {
    players_.SetupSinglePlayer();
}

void PlayerLinks::SetupHost() {
    players_.SetupHost();
}

void PlayerLinks::SetupClient() {
    players_.SetupClient();
}

void PlayerLinks::PlayOnAlone() {
    players_.PlayOnAlone();
}

void PlayerLinks::SetRemotePlayer(const QN_Util::String& name) {
    players_.SetRemotePlayer(name);
}

void PlayerLinks::SetHostPlayer(const QN_Util::String& name, std::int32_t side) {
    players_.SetHostPlayer(name, side);
}

QN_Util::String PlayerLinks::GetPlayerName(std::int32_t slot) const {
    return players_.GetPlayerName(slot);
}

std::int32_t PlayerLinks::GetPlayerSide(std::int32_t slot) const {
    return players_.GetPlayerSide(slot);
}

void PlayerLinks::StartComputerPlayers() {
    players_.StartComputerPlayers();
}

// Builds a copy, so changes to the result do not reach the player's own lists. A slot without a
// list leaves that part as default-constructed.
QN_Net::PurchaseStart PlayerLinks::GetPurchaseStart(std::int32_t slot) const {
    QN_Net::PurchaseStart start;
    if (const GroupList* offered = players_.GetAvailableGroups(slot)) {
        start.offered = *offered;
    }
    if (const GroupList* held = players_.GetPlayerGroups(slot)) {
        start.held = *held;
    }
    start.points = players_.GetPlayerPoints(slot);
    return start;
}

void PlayerLinks::ClearPlayerGroups() {
    players_.ClearPlayerGroups();
}

void PlayerLinks::OnDeploymentPhase() {
    players_.OnDeploymentPhase();
    // The battle's victory locations change hands from here on: switched on at this frame on every machine (and in the
    // headless runner), their refresh counts from the same turn everywhere.
    if (theMapManager != nullptr) {
        theMapManager->EnableOwnershipUpdates();
    }
}

void PlayerLinks::OnBattleEnded() {
    // The locations stop changing hands and the battle is settled at this frame on every machine, as they started.
    if (theMapManager != nullptr) {
        // Ownership stops before EndBattle settles the result, so no location changes hands in
        // between.
        theMapManager->DisableOwnershipUpdates();
    }
    players_.EndBattle();
}

std::int32_t PlayerLinks::FindPlayerBySide(battle::Side side) const {
    return players_.FindPlayerBySide(side);
}

// A missing list comes back as an empty one, so callers need no null check but cannot tell the two
// cases apart.
GroupList PlayerLinks::GetPlayerGroups(std::int32_t slot) const {
    const GroupList* list = players_.GetPlayerGroups(slot);
    return list != nullptr ? *list : GroupList();
}

void PlayerLinks::CopyPlayerGroups(std::int32_t slot, const GroupList& list) {
    players_.CopyPlayerGroups(slot, list);
}

std::int32_t PlayerLinks::GetLocalSide() const {
    return players_.GetLocalSide();
}

TaskForceOwner* PlayerLinks::GetTaskForceOwner(std::int32_t slot) {
    return players_.GetPlayer(slot);
}

// The pointers are plain and hold no reference, so they are good only as long as the players
// themselves exist.
std::vector<TaskForceOwner*> PlayerLinks::GetEnemyTaskForceOwners(battle::Side side) {
    std::vector<TaskForceOwner*> enemies;
    for (const QN_Util::RefPtr<CPlayer>& player : players_.GetEnemyPlayers(side)) {
        enemies.push_back(player.Get());
    }
    return enemies;
}

bool PlayerLinks::OrdersSlot(std::int32_t slot) const {
    return players_.IsLocalSlot(slot);
}

// Slot 1 on side 0 gives 1 in a network game and 0 otherwise, so the number is not comparable
// between the two kinds of game.
std::int32_t PlayerLinks::OrderOrigin(std::int32_t slot, battle::Side side) const {
    return players_.IsNetworkGame() ? slot : side;
}

} // namespace RVI
