/*
 * Hands two lock-step calls on to the map manager it references.
 */
#include "program/NetBattleLink.h"

#include "ai/MapManager.h"

void NetBattleLink::ClearOutlines() {
    maps_.ClearOutlines();
}

void NetBattleLink::OnFrameExecuted() {
    maps_.OnFrameExecuted();
}
