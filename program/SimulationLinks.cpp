/*
 * Builds the simulation's link objects and lends each one to the global holder through which the
 * rest of the program reaches it. All the work is in the initialiser list. Members are built in
 * the order the class declares them, which puts each link ahead of the installer that lends it,
 * and they are destroyed in reverse, so a holder is released before its object dies.
 */
#include "program/SimulationLinks.h"

// The map and player managers are dereferenced during construction and must exist by then. The
// environment is only referenced and has to outlive this object.
SimulationLinks::SimulationLinks(ShellEnvironment& environment)
    : useEnvironment_(shell::environmentServices, static_cast<shell::EnvironmentServices&>(environment)),
      useBattle_(shell::battleServices, static_cast<shell::BattleServices&>(battle_)),
      useGrids_(combat::battleGrids, grids_),
      useCombat_(shell::combatServices, static_cast<shell::CombatServices&>(grids_)),
      useSetup_(battle::battleNeighbours, static_cast<battle::BattleNeighbours&>(setup_)),
      useRoles_(QN_Net::playerRoles, static_cast<QN_Net::PlayerRoles&>(playerLinks_)),
      usePlayerForces_(battle::playerForces, static_cast<battle::PlayerForces&>(playerLinks_)),
      useLocalSide_(shell::localSide, static_cast<const shell::LocalSide&>(playerLinks_)),
      useTaskForcePlayers_(RVI::taskForcePlayers, static_cast<RVI::TaskForcePlayers&>(playerLinks_)),
      useOpponentSetup_(battle::forceManagers, static_cast<battle::ForceManagers&>(opponentSetup_)),
      useOpponent_(shell::opponentServices, static_cast<shell::OpponentServices&>(opponentUpdates_)),
      useOpponentHash_(QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Ai)],
                       static_cast<const QN_Util::StateHashContributor&>(opponentUpdates_)),
      useOrders_(QN_Net::netBattle, static_cast<QN_Net::NetBattle&>(orders_)),
      useNet_(shell::netServices, static_cast<shell::NetServices&>(net_)),
      useEffects_(combat::fireEffects, static_cast<combat::FireEffects&>(effects_)),
      useTracerLinks_(tracerLinks, static_cast<TracerLinks&>(tracerLinks_)),
      useSignals_(battle::supportFireSignals, static_cast<battle::SupportFireSignals&>(signals_)) {}
