#include "shell/Neighbours.h"

namespace shell {
namespace {

template <class Holder>
typename Holder::Held& InstalledOrStandIn(Holder& holder) {
    static typename Holder::Held standIn;
    typename Holder::Held* installed = holder.Get();
    return installed != nullptr ? *installed : standIn;
}

} // namespace

EnvironmentServices& Environment() {
    return InstalledOrStandIn(environmentServices);
}
BattleServices& Battle() {
    return InstalledOrStandIn(battleServices);
}
CombatServices& Combat() {
    return InstalledOrStandIn(combatServices);
}
NetServices& Net() {
    return InstalledOrStandIn(netServices);
}
OpponentServices& Opponent() {
    return InstalledOrStandIn(opponentServices);
}
BattleViewServices& BattleView() {
    return InstalledOrStandIn(battleViewServices);
}
ScreenServices& Screens() {
    return InstalledOrStandIn(screenServices);
}

} // namespace shell
