/*
 * Looks up the installed object anew on each call, so callers follow a subsystem as it comes and
 * goes.
 */
#include "shell/console/ConsoleServices.h"

namespace shell {

ConsoleWorldServices& ConsoleWorld() {
    return QN_Util::InstalledOrBase(consoleWorldServices);
}

ConsoleBattleServices& ConsoleBattle() {
    return QN_Util::InstalledOrBase(consoleBattleServices);
}

ConsoleNetServices& ConsoleNet() {
    return QN_Util::InstalledOrBase(consoleNetServices);
}

} // namespace shell
