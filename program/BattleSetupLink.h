#pragma once

#include "battle/BattleSetup.h"

// The battle's set-up with the battle view's part: the world bounds of the world it loaded.
class BattleSetupLink : public battle::BattleSetup {
public:
    void fill_world_bounds() override;
};
