#include "net/BattleOrders.h"

#include "battle/FullGroup.h"
#include "battle/Scenario.h"
#include "net/NetManager.h"
#include "net/Order.h"
#include "net/OrderRules.h"

namespace QN_Net {
namespace {

battle::OrderClass ClassOf(const Order& order) {
    if (order.IsKindOf(&OrderMove::classInfo)) {
        return battle::OrderClass::Move;
    }
    if (order.IsKindOf(&OrderDefend::classInfo)) {
        return battle::OrderClass::Defend;
    }
    if (order.IsKindOf(&OrderAttackGroup::classInfo)) {
        return battle::OrderClass::AttackGroup;
    }
    if (order.IsKindOf(&OrderAttackLocation::classInfo)) {
        return battle::OrderClass::AttackLocation;
    }
    if (order.IsKindOf(&OrderSupport::classInfo)) {
        return battle::OrderClass::Support;
    }
    return battle::OrderClass::Other;
}

const PlayerRoles& RolesNow() {
    return TheNetManager != nullptr ? TheNetManager->Roles() : QN_Util::InstalledOrStandIn(playerRoles);
}

} // namespace

battle::OrderEvent ToOrderEvent(const Order& order, const PlayerRoles& roles) {
    battle::OrderEvent event;
    event.order_class = ClassOf(order);
    event.selection = order.selection;
    event.append = order.append;
    event.turn = order.turn;
    event.kind = order.kind;
    event.player = order.player;
    if (order.IsKindOf(&OrderAttackGroup::classInfo)) {
        event.target_group = static_cast<const OrderAttackGroup&>(order).target_group;
    } else if (order.IsKindOf(&OrderMove::classInfo) || order.IsKindOf(&OrderDefend::classInfo) ||
               order.IsKindOf(&OrderAttackLocation::classInfo) || order.IsKindOf(&OrderSupport::classInfo)) {
        event.position = static_cast<const PointOrder&>(order).target;
    }
    event.commanded_sides[0] = CommandedSide(order, OrderIssuer::Person, roles);
    if (!roles.IsNetworkGame()) {
        event.commanded_sides[1] = CommandedSide(order, OrderIssuer::Computer, roles);
    }
    return event;
}

bool BattleOrders::ApplyOrderEvent(const QN_Util::RefPtr<Order>& order) {
    return order && battle::apply_order_event(ToOrderEvent(*order, RolesNow()));
}

void BattleOrders::Start() {
    if (battle::scenario* battle = battle::scenario_instance; battle != nullptr) {
        battle->start();
    }
}

void BattleOrders::Stop() {
    if (battle::scenario* battle = battle::scenario_instance; battle != nullptr) {
        battle->stop();
    }
}

void BattleOrders::Resume() {
    if (battle::scenario* battle = battle::scenario_instance; battle != nullptr) {
        battle->resume();
    }
}

std::int32_t BattleOrders::GroupSide(std::int32_t group) const {
    const battle::full_group* found = battle::group_at(group);
    return found != nullptr ? found->side : -1;
}

} // namespace QN_Net
