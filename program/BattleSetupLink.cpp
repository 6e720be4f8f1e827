#include "program/BattleSetupLink.h"

#include "ai/MapManager.h"
#include "battleview/WorldBounds.h"

void BattleSetupLink::fill_world_bounds() {
    WorldBounds::Initialize();
}

void BattleSetupLink::release_opponent() {
    maps_.Shutdown();
}
