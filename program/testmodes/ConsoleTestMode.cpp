#include "program/testmodes/ConsoleTestMode.h"

#include "shell/base/SharedState.h"

void EnterConsoleTestMode(ProgramSetup&, const char*) {
    shell::DeveloperMode = true;
    shell::ScreenState = shell::kBattleScreen;
}
