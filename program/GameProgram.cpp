#include "program/GameProgram.h"

#include "battle/BattleConsoleServices.h"
#include "battle/ShellBattle.h"
#include "battleview/BattleViewLink.h"
#include "battleview/CameraControllerClass.h"
#include "combat/CombatGrids.h"
#include "combat/CombatRecordsLink.h"
#include "combat/GridConduct.h"
#include "net/BattleOrders.h"
#include "net/ShellNet.h"
#include "platform/window/WindowMessages.h"
#include "program/BattleSetupLink.h"
#include "program/WindowStackLink.h"
#include "program/WorldTextureLink.h"
#include "shell/Application.h"
#include "shell/base/Neighbours.h"
#include "shell/console/ConsoleServices.h"

#include <string>
#include <vector>

int RunGameProgram(int argc, char** argv, ProgramSetup setup) {
    platform::window::CloseOnTerminationSignals();
    if (!setup.environment) {
        setup.environment = std::make_unique<ShellEnvironment>();
    }
    battle::ShellBattle battle;
    WindowStackLink windowStack(*setup.firstScreen);
    const QN_Util::ScopedInstall useEnvironment(shell::environmentServices,
                                                static_cast<shell::EnvironmentServices&>(*setup.environment));
    const QN_Util::ScopedInstall useBattle(shell::battleServices, static_cast<shell::BattleServices&>(battle));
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
    combat::CombatGrids grids;
    const QN_Util::ScopedInstall useGrids(combat::battleGrids, grids);
    const QN_Util::ScopedInstall useCombat(shell::combatServices, static_cast<shell::CombatServices&>(grids));
    combat::CombatRecordsLink recordsLink(grids);
    const QN_Util::ScopedInstall useCombatLink(battle::combatLink, static_cast<battle::CombatLink&>(recordsLink));
    combat::GridConduct conduct(grids);
    const QN_Util::ScopedInstall useConduct(battle::soldierConduct, static_cast<battle::SoldierConduct&>(conduct));
    BattleSetupLink battleSetup;
    const QN_Util::ScopedInstall useSetup(battle::battleNeighbours,
                                          static_cast<battle::BattleNeighbours&>(battleSetup));
    QN_Net::BattleOrders battleOrders;
    const QN_Util::ScopedInstall useBattleOrders(QN_Net::netBattle, static_cast<QN_Net::NetBattle&>(battleOrders));
    QN_Net::ShellNet net;
    const QN_Util::ScopedInstall useNet(shell::netServices, static_cast<shell::NetServices&>(net));
    const QN_Util::ScopedInstall useReplays(shell::consoleNetServices, static_cast<shell::ConsoleNetServices&>(net));
    // The program's own path is no argument: only what follows it chooses anything.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return shell::WinMain(arguments, setup.messages ? *setup.messages : shell::WindowMessageSource());
}
