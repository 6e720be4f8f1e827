/*
 * Builds the environment, game tables, window stack and network objects, installs them behind the
 * shell's interfaces, and hands control to shell::WinMain, whose result becomes the exit code.
 * Settings read beforehand choose the environment and the first screen.
 */
#include "net/ShellNet.h"
#include "platform/window/WindowMessages.h"
#include "screens/StaticScreens.h"
#include "shell/Application.h"
#include "shell/Neighbours.h"
#include "shell/console/ConsoleServices.h"
#include "shell/program/ConsoleTestMode.h"
#include "shell/program/GameTablesLink.h"
#include "shell/program/InputTestScreens.h"
#include "shell/program/WindowStackLink.h"
#include "shell/program/WorldTestMode.h"
#include "world/ShellEnvironment.h"

#include <optional>
#include <string>
#include <vector>

// The game program: the shell with every subsystem that exists installed behind its interfaces.
int main(int argc, char** argv) {
    platform::window::CloseOnTerminationSignals();
    EnterConsoleTestMode();
    const std::optional<std::string> testWorld = WorldTestModePath();
    ShellEnvironment gameEnvironment;
    // Both environments are always built; without a test world this one holds an empty path and is
    // not installed.
    WorldTestEnvironment testEnvironment(testWorld.value_or(""));
    shell::EnvironmentServices& environment = testWorld ? testEnvironment : gameEnvironment;
    GameTablesLink gameTables;
    shell::GameWindowClass* testScreen = inputtest::TestScreenFromEnvironment();
    WindowStackLink windowStack(testScreen != nullptr ? *testScreen : screens::introVideoScreen);
    // Locals are destroyed in reverse order, so each ScopedInstall goes before the object it
    // refers to. Keep every install declared after its object.
    const QN_Util::ScopedInstall useEnvironment(shell::environmentServices, environment);
    const QN_Util::ScopedInstall useGameTables(shell::battleServices, static_cast<shell::BattleServices&>(gameTables));
    const QN_Util::ScopedInstall useScreens(shell::screenServices, static_cast<shell::ScreenServices&>(windowStack));
    QN_Net::ShellNet net;
    const QN_Util::ScopedInstall useNet(shell::netServices, static_cast<shell::NetServices&>(net));
    // The same net object serves a second interface, so both share its state.
    const QN_Util::ScopedInstall useReplays(shell::consoleNetServices, static_cast<shell::ConsoleNetServices&>(net));
    // The program's own path is no argument: only what follows it chooses anything.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return shell::WinMain(arguments, shell::WindowMessageSource());
}
