#pragma once

#include "battle/BattleSetup.h"

namespace RVI {
class CMapManager;
class CPlayerManager;
} // namespace RVI

// The battle's set-up with the battle view's part, the world bounds of the world it loaded, and the computer
// opponent's, whose map manager shuts down and whose players are released with the battle.
class BattleSetupLink : public battle::BattleSetup {
public:
    BattleSetupLink(RVI::CMapManager& maps, RVI::CPlayerManager& players) : maps_(maps), players_(players) {}

    void fill_world_bounds() override;
    void release_opponent() override;

private:
    RVI::CMapManager& maps_;
    RVI::CPlayerManager& players_;
};
