#pragma once

#include "battleview/InGameScreen.h"

// The battle screen of the test modes: they show a world or a battle at once, without the set-up whose events fade
// the battle screen in, and without the windows a battle opens over it: the picture is the world's alone.
class ShownBattleScreen : public InGameScreen {
public:
    void Load() override;
    void Update(float step) override;
};

// The one the world test mode opens.
extern ShownBattleScreen shownBattleScreen;
