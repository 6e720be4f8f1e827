#include "program/BattleSetupLink.h"

#include "battleview/WorldBounds.h"

void BattleSetupLink::fill_world_bounds() {
    WorldBounds::Initialize();
}
