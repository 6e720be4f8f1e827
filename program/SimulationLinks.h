#pragma once

#include "battle/BattleNeighbours.h"
#include "battle/CombatLink.h"
#include "battle/ShellBattle.h"
#include "battle/SoldierConduct.h"
#include "combat/CombatGrids.h"
#include "combat/CombatRecordsLink.h"
#include "combat/GridConduct.h"
#include "net/BattleOrders.h"
#include "net/NetNeighbours.h"
#include "net/ShellNet.h"
#include "program/BattleSetupLink.h"
#include "shell/base/Neighbours.h"
#include "util/Installed.h"
#include "world/ShellEnvironment.h"

// What a battle's simulation reaches behind the shell's and the battle's interfaces (the environment, the battle,
// the grids and their links, the set-up, the orders' way into the battle and the lock-step network), installed while
// this lives. The game program and the headless battle runner build their battles on the same links, so that both
// run one simulation.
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
    combat::CombatRecordsLink records_{grids_};
    Install<decltype(battle::combatLink)> useRecords_;
    combat::GridConduct conduct_{grids_};
    Install<decltype(battle::soldierConduct)> useConduct_;
    BattleSetupLink setup_;
    Install<decltype(battle::battleNeighbours)> useSetup_;
    QN_Net::BattleOrders orders_;
    Install<decltype(QN_Net::netBattle)> useOrders_;
    QN_Net::ShellNet net_;
    Install<decltype(shell::netServices)> useNet_;
};
