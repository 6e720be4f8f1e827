#include "program/BattleSetupLink.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "battleview/WorldBounds.h"

void BattleSetupLink::fill_world_bounds() {
    WorldBounds::Initialize();
}

void BattleSetupLink::release_opponent() {
    maps_.Shutdown();
    // Their task forces hold the battle's groups, which go with it.
    players_.ReleasePlayers();
}
