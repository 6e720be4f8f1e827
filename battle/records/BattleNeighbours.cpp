/*
 * Hands out the installed neighbours or one shared do-nothing object, so callers need no null
 * check.
 */
#include "battle/records/BattleNeighbours.h"

namespace battle {

BattleNeighbours& neighbours() {
    static NothingAround nothing;
    BattleNeighbours* installed = battleNeighbours.Get();
    return installed != nullptr ? *installed : nothing;
}

} // namespace battle
