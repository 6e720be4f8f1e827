#include "shell/console/ConsoleServices.h"

namespace shell {

ConsoleWorldServices& ConsoleWorld() {
    return QN_Util::InstalledOrStandIn(consoleWorldServices);
}

ConsoleBattleServices& ConsoleBattle() {
    return QN_Util::InstalledOrStandIn(consoleBattleServices);
}

ConsoleNetServices& ConsoleNet() {
    return QN_Util::InstalledOrStandIn(consoleNetServices);
}

} // namespace shell
