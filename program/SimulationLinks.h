#pragma once

#include "ai/MapManager.h"
#include "ai/OpponentSetup.h"
#include "ai/OpponentUpdates.h"
#include "ai/PlayerLinks.h"
#include "ai/PlayerManager.h"
#include "battle/ShellBattle.h"
#include "battle/records/BattleNeighbours.h"
#include "battle/records/ForceManagers.h"
#include "combat/CombatGrids.h"
#include "net/NetNeighbours.h"
#include "net/ShellNet.h"
#include "program/BattleSetupLink.h"
#include "program/NetBattleLink.h"
#include "program/WorldFireEffects.h"
#include "shell/base/Neighbours.h"
#include "util/Installed.h"
#include "util/StateHash.h"
#include "world/ShellEnvironment.h"

#include <type_traits>

// What a battle's simulation reaches behind the shell's and the battle's interfaces (the environment, the battle,
// the grids, the set-up, the computer opponent's map and player managers, the orders' way into the
// battle and the lock-step network, the world's effects of shots and support fire), installed while this lives. The
// game program and the headless battle runner build their battles on the same links, so that both run one simulation.
class SimulationLinks {
public:
    explicit SimulationLinks(ShellEnvironment& environment);
    SimulationLinks(const SimulationLinks&) = delete;
    SimulationLinks& operator=(const SimulationLinks&) = delete;

private:
    template <class Holder>
    using Install = QN_Util::ScopedInstall<Holder>;

    Install<decltype(shell::environmentServices)> useEnvironment_;
    battle::ShellBattle battle_;
    Install<decltype(shell::battleServices)> useBattle_;
    combat::CombatGrids grids_;
    Install<decltype(combat::battleGrids)> useGrids_;
    Install<decltype(shell::combatServices)> useCombat_;
    // The program's one map manager.
    RVI::CMapManager& maps_{*RVI::theMapManager};
    // The program's one player manager, behind the roles, the end of battle's forces and the local side.
    RVI::CPlayerManager& players_{*RVI::thePlayerManager};
    BattleSetupLink setup_{maps_, players_};
    Install<decltype(battle::battleNeighbours)> useSetup_;
    RVI::PlayerLinks playerLinks_{players_};
    Install<decltype(QN_Net::playerRoles)> useRoles_;
    Install<decltype(battle::playerForces)> usePlayerForces_;
    Install<decltype(shell::localSide)> useLocalSide_;
    Install<decltype(RVI::taskForcePlayers)> useTaskForcePlayers_;
    RVI::OpponentSetup opponentSetup_{maps_, players_};
    Install<decltype(battle::forceManagers)> useOpponentSetup_;
    RVI::OpponentUpdates opponentUpdates_{maps_, players_};
    Install<decltype(shell::opponentServices)> useOpponent_;
    Install<std::remove_reference_t<decltype(QN_Util::stateHashContributors[0])>> useOpponentHash_;
    NetBattleLink orders_{maps_};
    Install<decltype(QN_Net::netBattle)> useOrders_;
    QN_Net::ShellNet net_;
    Install<decltype(shell::netServices)> useNet_;
    WorldFireEffects effects_;
    Install<decltype(combat::fireEffects)> useEffects_;
    WorldTracerLinks tracerLinks_;
    Install<decltype(tracerLinks)> useTracerLinks_;
    WorldSupportFireSignals signals_;
    Install<decltype(battle::supportFireSignals)> useSignals_;
};
