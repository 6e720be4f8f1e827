/*
 * Puts the program together: it builds the objects that stand behind the shell's interfaces,
 * installs each in its holder, and hands control to the shell's main function. Everything is a
 * local of one function, so the objects last exactly as long as the shell runs. Each object is
 * declared before the install that lends it and is therefore destroyed after it.
 */
#include "program/GameProgram.h"

#include "battle/BattleConsoleServices.h"
#include "battleview/BattleViewLink.h"
#include "battleview/BattleViewReaders.h"
#include "battleview/CameraControllerClass.h"
#include "net/ShellNet.h"
#include "platform/window/WindowMessages.h"
#include "program/InGameWindowsLink.h"
#include "program/ScreenEventsLink.h"
#include "program/SimulationLinks.h"
#include "program/WindowStackLink.h"
#include "program/WorldTextureLink.h"
#include "shell/Application.h"
#include "shell/base/Neighbours.h"
#include "shell/console/ConsoleServices.h"

#include <string>
#include <vector>

// Takes `setup` by value and so owns its environment and message source until the end. The first
// screen is dereferenced and must not be null.
int RunGameProgram(int argc, char** argv, ProgramSetup setup) {
    platform::window::CloseOnTerminationSignals();
    // Has to come before the simulation links, which are built on the environment.
    if (!setup.environment) {
        setup.environment = std::make_unique<ShellEnvironment>();
    }
    WindowStackLink windowStack(*setup.firstScreen);
    const SimulationLinks simulation(*setup.environment);
    battle::BattleConsoleServices battleConsole;
    const QN_Util::ScopedInstall useBattleConsole(shell::consoleBattleServices,
                                                  static_cast<shell::ConsoleBattleServices&>(battleConsole));
    const QN_Util::ScopedInstall useScreens(shell::screenServices, static_cast<shell::ScreenServices&>(windowStack));
    WorldTextureLink worldTextures;
    const QN_Util::ScopedInstall useWorldTextures(screens::textureSettings,
                                                  static_cast<screens::TextureSettings&>(worldTextures));
    const QN_Util::ScopedInstall useCamera(shell::mainCamera, static_cast<shell::MainCamera&>(TheCameraController));
    BattleViewLink battleView;
    const QN_Util::ScopedInstall useBattleView(shell::battleViewServices,
                                               static_cast<shell::BattleViewServices&>(battleView));
    const BattleViewReaders battleViewReaders;
    InGameWindowsLink battleWindows;
    const QN_Util::ScopedInstall useBattleWindows(inGameWindows, static_cast<InGameWindows&>(battleWindows));
    ScreenEventsLink screenEvents;
    const QN_Util::ScopedInstall useScreenEvents(QN_Net::netScreens, static_cast<QN_Net::NetScreens&>(screenEvents));
    QN_Net::ShellNet replays;
    const QN_Util::ScopedInstall useReplays(shell::consoleNetServices,
                                            static_cast<shell::ConsoleNetServices&>(replays));
    // The program's own path is no argument: only what follows it chooses anything.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The shell runs inside this call, while all the installs above are still in place.
    return shell::WinMain(arguments, setup.messages ? *setup.messages : shell::WindowMessageSource());
}
