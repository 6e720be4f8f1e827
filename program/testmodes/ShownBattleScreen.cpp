#include "program/testmodes/ShownBattleScreen.h"

ShownBattleScreen shownBattleScreen;

void ShownBattleScreen::Load() {
    if (loaded) {
        return;
    }
    InGameScreen::Load();
    StartFadeIn();
}
