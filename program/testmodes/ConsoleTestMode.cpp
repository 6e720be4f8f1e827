#include "program/testmodes/ConsoleTestMode.h"

#include "program/testmodes/ShownBattleScreen.h"
#include "shell/base/SharedState.h"

void EnterConsoleTestMode(ProgramSetup& setup, const char*) {
    shell::DeveloperMode = true;
    setup.firstScreen = &shownBattleScreen;
}
