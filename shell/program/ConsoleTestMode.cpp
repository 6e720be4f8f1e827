/*
 * Switches on developer mode and the battle screen state when the environment variable is exactly
 * "1", and otherwise changes nothing.
 */
#include "shell/program/ConsoleTestMode.h"

#include "shell/SharedState.h"

#include <cstdlib>
#include <string_view>

bool EnterConsoleTestMode() {
    const char* value = std::getenv("TAVO_TEST_CONSOLE");
    if (value == nullptr || std::string_view(value) != "1") {
        return false;
    }
    shell::DeveloperMode = true;
    shell::ScreenState = shell::kBattleScreen;
    return true;
}
