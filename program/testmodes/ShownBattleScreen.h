#pragma once

#include "battleview/InGameScreen.h"

// The battle screen of the test modes: they show a world or a battle at once, without the set-up whose events fade
// the battle screen in.
class ShownBattleScreen : public InGameScreen {
public:
    void Load() override;
};

// The one the world and console test modes open.
extern ShownBattleScreen shownBattleScreen;
