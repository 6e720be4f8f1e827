/*
 * Fades the battle screen in once per load and closes the child windows listed below after its
 * first update.
 */
#include "program/testmodes/ShownBattleScreen.h"

#include "battleview/InGameWindows.h"
#include "shell/windows/InterfaceControllerClass.h"

ShownBattleScreen shownBattleScreen;

void ShownBattleScreen::Load() {
    if (loaded) {
        return;
    }
    InGameScreen::Load();
    StartFadeIn();
}

void ShownBattleScreen::Update(float step) {
    // Read before the base update, which may change the flag; the windows are closed after that
    // update and not again on later ones.
    const bool opening = firstUpdate;
    InGameScreen::Update(step);
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (!opening || stack == nullptr) {
        return;
    }
    for (InGameWindows::Window child : {InGameWindows::kJumpMap, InGameWindows::kBottomPanel, InGameWindows::kChatPanel,
                                        InGameWindows::kMessagePanel, InGameWindows::kBriefing}) {
        stack->Close(BattleWindows().Find(child));
    }
}
