#include "program/testmodes/ConsoleTestMode.h"

#include "shell/base/SharedState.h"

void EnterConsoleTestMode(ProgramSetup& setup, const char*) {
    shell::DeveloperMode = true;
    setup.firstScreen = &screens::inGameScreen;
}
