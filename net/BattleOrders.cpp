/*
 * Carries the lock-step layer's orders and requests over to the battle records. An order is
 * classified, copied into an OrderEvent together with the sides it may command, and passed to the
 * battle's dispatcher; the other calls reach the current scenario, a group or a soldier slot. The
 * scenario, group or soldier is looked up afresh on each call and no pointer to it is kept. When
 * it is not there, setters change nothing and getters return false, 0 or -1.
 */
#include "net/BattleOrders.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "net/NetManager.h"
#include "net/Order.h"
#include "net/OrderRules.h"

#include <array>

namespace QN_Net {
namespace {

// The tests run in order and the first match decides. An order of none of these classes is not
// refused here: it goes on to the dispatcher as Other.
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

// Where each value of a soldier's record lives among his action counts, in record order.
constexpr std::array<std::size_t, 5> kCountOfValue{3, 4, 0, 1, 2};
// The five counts fill record positions 0 to 4, so these two follow at 5 and 6. A sixth count
// would have to move both.
constexpr std::size_t kLifeState = 5;
constexpr std::size_t kLost = 6;

const PlayerRoles& RolesNow() {
    return TheNetManager != nullptr ? TheNetManager->Roles() : InstalledRoles();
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
    // The order's class decides which target field is filled, and the casts rely on these tests.
    // An order of class Other sets neither, so both keep the defaults of OrderEvent.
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
    // The local variable hides the namespace of the same name, yet battle:: still works, because a
    // name before :: is looked up only among namespaces and types.
    if (battle::scenario* battle = battle::scenario_instance; battle != nullptr) {
        battle->start();
    }
}

void BattleOrders::Stop() {
    if (battle::scenario* battle = battle::scenario_instance; battle != nullptr) {
        battle->stop();
    }
}

void BattleOrders::Finish() {
    if (battle::scenario* battle = battle::scenario_instance; battle != nullptr) {
        battle->finish();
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

bool BattleOrders::ReadSoldierRecord(std::int32_t slot, SoldierRecord& record) const {
    const battle::soldier* found = battle::soldier_at(slot);
    // An empty slot leaves the caller's record untouched, so its contents count only when the
    // result is true.
    if (found == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < kCountOfValue.size(); ++i) {
        // For example, record[0] takes action_counts[3] and record[2] takes action_counts[0].
        // WriteSoldierRecord uses the same table the other way round, so both must keep sharing
        // it.
        record[i] = found->facts.action_counts[kCountOfValue[i]];
    }
    record[kLifeState] = found->life_state;
    record[kLost] = found->out_of_action;
    return true;
}

void BattleOrders::WriteSoldierRecord(std::int32_t slot, const SoldierRecord& record) {
    battle::soldier* found = battle::soldier_at(slot);
    if (found == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < kCountOfValue.size(); ++i) {
        found->facts.action_counts[kCountOfValue[i]] = record[i];
    }
    found->life_state = record[kLifeState];
    // Narrowed to one byte, so only values from 0 to 255 come through unchanged.
    found->out_of_action = static_cast<std::uint8_t>(record[kLost]);
}

std::int32_t BattleOrders::SoldierSide(std::int32_t slot) const {
    const battle::soldier* found = battle::soldier_at(slot);
    return found != nullptr ? found->identity.side : -1;
}

void BattleOrders::SetSurrenderingSide(std::int32_t side) {
    if (battle::scenario* battle = battle::scenario_instance;
        battle != nullptr && side >= 0 && side < battle->side_count) {
        battle->losing_side = side;
    }
}

std::int32_t BattleOrders::MedalsLeft(std::int32_t side, std::int32_t kind) const {
    const battle::scenario* battle = battle::scenario_instance;
    return battle != nullptr ? battle->medals_left(side, kind) : 0;
}

void BattleOrders::AwardMedal(std::int32_t side, std::int32_t soldier, std::int32_t kind) {
    if (battle::scenario* battle = battle::scenario_instance; battle != nullptr) {
        battle->award_medal(side, soldier, kind, true);
    }
}

} // namespace QN_Net
