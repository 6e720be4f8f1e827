/*
 * Gives the order lines a situation to ask even without a battle.
 */
#include "battleview/markers/OrderLineSituation.h"

const OrderLineSituation& OrderLines() {
    return QN_Util::InstalledOrBase(orderLineSituation);
}
