#include "program/testmodes/ConsoleTestMode.h"

#include "program/testmodes/ShownBattleScreen.h"
#include "shell/base/SharedState.h"

namespace {

// Developer mode turns on with the first screen, once the start-up's reading of the mini data has turned it off.
class DeveloperBattleScreen : public ShownBattleScreen {
public:
    void Load() override {
        shell::DeveloperMode = true;
        ShownBattleScreen::Load();
    }
};

DeveloperBattleScreen developerBattleScreen;

} // namespace

void EnterConsoleTestMode(ProgramSetup& setup, const char*) {
    setup.firstScreen = &developerBattleScreen;
}
