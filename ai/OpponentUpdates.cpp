/*
 * Runs the map manager before the player manager, in the update and in the state digest alike.
 */
#include "ai/OpponentUpdates.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"

namespace RVI {

void OpponentUpdates::UpdateManagers() {
    maps_.Update();
    players_.Update();
}

void OpponentUpdates::AddToStateHash(QN_Util::StateHasher& hasher) const {
    maps_.AddToStateHash(hasher);
    players_.AddToStateHash(hasher);
}

} // namespace RVI
