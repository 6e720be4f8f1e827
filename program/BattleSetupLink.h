#pragma once

#include "battle/BattleSetup.h"

namespace RVI {
class CMapManager;
}

// The battle's set-up with the battle view's part, the world bounds of the world it loaded, and the computer
// opponent's, whose map manager shuts down with the battle.
class BattleSetupLink : public battle::BattleSetup {
public:
    explicit BattleSetupLink(RVI::CMapManager& maps) : maps_(maps) {}

    void fill_world_bounds() override;
    void release_opponent() override;

private:
    RVI::CMapManager& maps_;
};
