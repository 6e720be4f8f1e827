/*
 * Forwards questions and changes for a player slot to the CPlayer that GetPlayer finds there. Each
 * method looks the player up afresh and tests it for null, so reading a slot without a player
 * gives a neutral value (an empty name, battle::kNone, zero or a null list) and writing to it does
 * nothing. Changing the side is the one setter with a second step, since the nationality is worked
 * out again.
 */
#include "ai/PlayerManager.h"

namespace RVI {

QN_Util::String CPlayerManager::GetPlayerName(std::int32_t slot) const {
    const CPlayer* player = GetPlayer(slot);
    return player != nullptr ? player->GetPlayerName() : QN_Util::String();
}

void CPlayerManager::SetPlayerName(std::int32_t slot, const QN_Util::String& name) {
    if (CPlayer* player = GetPlayer(slot)) {
        player->SetPlayerName(name);
    }
}

Side CPlayerManager::GetPlayerSide(std::int32_t slot) const {
    const CPlayer* player = GetPlayer(slot);
    return player != nullptr ? player->GetSide() : battle::kNone;
}

void CPlayerManager::SetPlayerSide(std::int32_t slot, Side side) {
    if (CPlayer* player = GetPlayer(slot)) {
        player->SetSide(side);
        // Runs after the new side is stored, so that ComputeNationality sees it.
        ComputePlayerNationality(slot);
    }
}

void CPlayerManager::ComputePlayerNationality(std::int32_t slot) {
    if (CPlayer* player = GetPlayer(slot)) {
        player->ComputeNationality();
    }
}

// The pointer leads to the player's own list, so edits through it change the player although this
// method is const. Null means no player, which is not the same as an empty list.
GroupList* CPlayerManager::GetPlayerGroups(std::int32_t slot) const {
    CPlayer* player = GetPlayer(slot);
    return player != nullptr ? &player->GetForce() : nullptr;
}

GroupList* CPlayerManager::GetAvailableGroups(std::int32_t slot) const {
    CPlayer* player = GetPlayer(slot);
    return player != nullptr ? &player->GetAvailable() : nullptr;
}

void CPlayerManager::CopyPlayerGroups(std::int32_t slot, const GroupList& list) {
    if (CPlayer* player = GetPlayer(slot)) {
        player->AssignForce(list);
    }
}

void CPlayerManager::CopyAvailableGroups(std::int32_t slot, const GroupList& list) {
    if (CPlayer* player = GetPlayer(slot)) {
        player->AssignAvailable(list);
    }
}

std::int32_t CPlayerManager::GetPlayerPoints(std::int32_t slot) const {
    const CPlayer* player = GetPlayer(slot);
    return player != nullptr ? player->GetPoints() : 0;
}

void CPlayerManager::SetPlayerPoints(std::int32_t slot, std::int32_t points) {
    if (CPlayer* player = GetPlayer(slot)) {
        player->SetPoints(points);
    }
}

// Without a player this gives battle::kNone, not the 0 of GetPlayerPoints and GetPlayerForceValue,
// so test it before adding it up.
std::int32_t CPlayerManager::GetPlayerGroupValue(std::int32_t slot) const {
    const CPlayer* player = GetPlayer(slot);
    return player != nullptr ? player->GetGroupValue() : battle::kNone;
}

// Both floats of out are written in either case, so the caller need not clear them first.
void CPlayerManager::GetPlayerEnemyDirection(std::int32_t slot, float out[2]) const {
    const CPlayer* player = GetPlayer(slot);
    out[0] = player != nullptr ? player->enemyDirection[0] : 0.0f;
    out[1] = player != nullptr ? player->enemyDirection[1] : 0.0f;
}

void CPlayerManager::GetPlayerBaseCell(std::int32_t slot, float out[2]) const {
    const CPlayer* player = GetPlayer(slot);
    out[0] = player != nullptr ? player->basePoint[0] : 0.0f;
    out[1] = player != nullptr ? player->basePoint[1] : 0.0f;
}

std::int32_t CPlayerManager::GetPlayerGroupCount(std::int32_t slot) const {
    const CPlayer* player = GetPlayer(slot);
    return player != nullptr ? static_cast<std::int32_t>(player->GetGroupCount()) : 0;
}

std::int32_t CPlayerManager::GetPlayerForceValue(std::int32_t slot) const {
    const CPlayer* player = GetPlayer(slot);
    return player != nullptr ? player->GetForceValue() : 0;
}

} // namespace RVI
