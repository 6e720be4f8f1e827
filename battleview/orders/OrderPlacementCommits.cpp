/*
 * Turns a click at the placement's target point into network orders and holds them in
 * pendingOrders_ until they are issued or discarded. CommitPoint picks a commit from the order
 * type's row; the commit builds one order and hands it to AfterCommit, which queues it, adds a
 * second copy during deployment, and then starts another leg or clears the markers. Nothing
 * reaches the net manager before IssuePendingOrders, which stamps the turn and the append flag.
 * AnnounceFirstPendingOrder reads the front of the same queue, so it has to run before issuing or
 * discarding empties it.
 */
#include "battleview/orders/OrderPlacementClass.h"

#include "ai/MapManager.h"
#include "battle/CurrentSelection.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/Scenario.h"
#include "battleview/BottomPanelView.h"
#include "battleview/orders/CursorPicks.h"
#include "battleview/orders/OrderTypes.h"
#include "battleview/orders/PlacementInput.h"
#include "net/NetManager.h"

#include <set>

namespace {

// Slot 0 stands in when there is no net manager, so an order can still be built and queued.
std::int32_t LocalSlot() {
    const QN_Net::NetManager* net = QN_Net::TheNetManager;
    return net != nullptr ? net->LocalSlot() : 0;
}

bool DeploymentPhase() {
    const QN_Net::NetManager* net = QN_Net::TheNetManager;
    return net != nullptr && net->phase == QN_Net::Event::kDeploymentPhase;
}

// Compares the class info address for exact identity, so an order of a class derived from
// OrderClass gives null as well. The static_cast is reached only on a match.
template <class OrderClass>
const OrderClass* As(const QN_Net::Order& order) {
    return order.GetClassInfo() == &OrderClass::classInfo ? static_cast<const OrderClass*>(&order) : nullptr;
}

// A copy of the order of its own class; null for a class the placement does not build.
QN_Net::Order* CopyOrder(const QN_Net::Order& order) {
    if (const auto* move = As<QN_Net::OrderMove>(order)) {
        return new QN_Net::OrderMove(*move);
    }
    if (const auto* group = As<QN_Net::OrderAttackGroup>(order)) {
        return new QN_Net::OrderAttackGroup(*group);
    }
    if (const auto* location = As<QN_Net::OrderAttackLocation>(order)) {
        return new QN_Net::OrderAttackLocation(*location);
    }
    if (const auto* defend = As<QN_Net::OrderDefend>(order)) {
        return new QN_Net::OrderDefend(*defend);
    }
    if (const auto* support = As<QN_Net::OrderSupport>(order)) {
        return new QN_Net::OrderSupport(*support);
    }
    return nullptr;
}

// Built on the base stamp (phase 4, at the manager's next frame turn when that phase is current, else turn 0).
QN_Net::Order* DefendOrder(std::int32_t kind, const engine::Vector3& target) {
    auto* order = new QN_Net::OrderDefend(LocalSlot(), QN_AI::CurrentSelection, 0);
    order->kind = kind;
    order->target = target;
    return order;
}

// The class has to be tested along with the kind, because kinds are numbered separately in each
// class: kind 0 is a move in one row of the order types and a defence in another.
bool IsDeployMove(const QN_Net::Order& order) {
    return As<QN_Net::OrderMove>(order) != nullptr && order.kind == QN_Net::OrderMove::kDeploy;
}

// The group message that announces an order to groups, by its class and kind; kNone for none.
std::int32_t GroupMessage(const QN_Net::Order& order) {
    namespace message = battle::battle_message;
    // Maps kinds 0, 1, 2 and so on to consecutive messages starting at first, so the messages must
    // stand in the order of the kinds. Kind 0 gives first itself; a negative kind, or one beyond
    // last - first, gives kNone.
    const auto within = [&order](std::int32_t first, std::int32_t last) {
        return order.kind >= 0 && order.kind <= last - first ? first + order.kind : battle::kNone;
    };
    if (As<QN_Net::OrderMove>(order) != nullptr) {
        return within(message::kOrderedAssault, message::kOrderedDeploy);
    }
    if (As<QN_Net::OrderDefend>(order) != nullptr) {
        return within(message::kOrderedDefend, message::kOrderedHide);
    }
    if (As<QN_Net::OrderAttackGroup>(order) != nullptr || As<QN_Net::OrderAttackLocation>(order) != nullptr) {
        return within(message::kOrderedAttack, message::kOrderedSmoke);
    }
    return battle::kNone;
}

} // namespace

void OrderPlacementClass::CommitPoint(std::int32_t x, std::int32_t y) {
    const OrderTypeRow& row = OrderTypeRowOf(orderType_);
    switch (row.commit) {
        case OrderCommit::Fire: {
            const battle::GroupIndex target = PickGroupUnderCursor(x, y);
            const battle::scenario* battle = battle::scenario_instance;
            // A training game fires at the ground point even with a group under the cursor, as
            // does a click that picks no group.
            if (target != battle::kNone && battle != nullptr && battle->training_game == 0) {
                CommitAttackGroup(target);
            } else {
                CommitAttackLocation(row.kind);
            }
            break;
        }
        case OrderCommit::AttackLocation:
            CommitAttackLocation(row.kind);
            break;
        case OrderCommit::Defend:
            CommitDefend(row.kind);
            break;
        case OrderCommit::Deploy: {
            const RVI::CMapManager* map = RVI::theMapManager;
            // When there is no map or the cell check fails, nothing is queued and the placement
            // keeps its markers and chaining state.
            if (map != nullptr && map->CheckCell(targetPoint_.x, targetPoint_.y, targetPoint_.z)) {
                CommitMove(row.kind);
            }
            break;
        }
        case OrderCommit::Move:
            CommitMove(row.kind);
            break;
        case OrderCommit::Support:
            CommitSupport(row.kind);
            break;
        case OrderCommit::None:
            break;
    }
}

// The mode test comes first, so outside group selection no order is allocated and the result is
// false. The temporary RefPtr holds the new order through AfterCommit, and the queue's own RefPtr
// keeps it afterwards.
bool OrderPlacementClass::CommitMove(std::int32_t kind) {
    return GroupSelectionMode() &&
           AfterCommit(new QN_Net::OrderMove(LocalSlot(), QN_AI::CurrentSelection, kind, 0, targetPoint_), true);
}

bool OrderPlacementClass::CommitAttackLocation(std::int32_t kind) {
    return GroupSelectionMode() &&
           AfterCommit(new QN_Net::OrderAttackLocation(LocalSlot(), QN_AI::CurrentSelection, kind, 0, targetPoint_),
                       false);
}

// The order carries the group's index instead of targetPoint_, and its kind is looked up from the
// kFire row since the caller passes only the target.
bool OrderPlacementClass::CommitAttackGroup(battle::GroupIndex target) {
    const std::int32_t kind = OrderTypeRowOf(kFire).kind;
    return GroupSelectionMode() &&
           AfterCommit(new QN_Net::OrderAttackGroup(LocalSlot(), QN_AI::CurrentSelection, kind, 0, target), false);
}

bool OrderPlacementClass::CommitDefend(std::int32_t kind) {
    return GroupSelectionMode() && AfterCommit(DefendOrder(kind, targetPoint_), false);
}

// A support order takes no selection, unlike the other commits, yet it still needs group selection
// mode.
bool OrderPlacementClass::CommitSupport(std::int32_t kind) {
    return GroupSelectionMode() && AfterCommit(new QN_Net::OrderSupport(LocalSlot(), kind, 0, targetPoint_), false);
}

// Only moves pass chains as true, so Shift extends a route of moves and has no effect on the other
// orders.
bool OrderPlacementClass::AfterCommit(const QN_Util::RefPtr<QN_Net::Order>& order, bool chains) {
    QueuePendingOrder(order.Get());
    // Queued for the deployment too, so that it acts before the battle begins.
    if (DeploymentPhase() && !IsDeployMove(*order)) {
        // The copy must be an object of its own, because the phase set here and the turn and
        // append flag set at issue differ between the two. It is queued behind the original, which
        // therefore stays the one that is announced.
        if (QN_Net::Order* copy = CopyOrder(*order)) {
            copy->phase = QN_Net::Event::kDeploymentPhase;
            QueuePendingOrder(copy);
        }
    }
    // Returns before the clean-up below, so the distance display and the markers of the earlier
    // legs stay while the next leg is placed.
    if (chains && ShiftHeld()) {
        chaining_ = true;
        StartLeg(orderType_);
        return true;
    }
    // An order that cannot chain ends the chaining state; a move placed without Shift leaves
    // chaining_ as it was.
    if (!chains) {
        chaining_ = false;
    }
    BottomPanel().HideDistance();
    ClearMarkers();
    return true;
}

void OrderPlacementClass::QueuePendingOrder(QN_Net::Order* order) {
    if (order != nullptr) {
        pendingOrders_.emplace_back(order);
    }
}

void OrderPlacementClass::IssuePendingOrders() {
    QN_Net::NetManager* net = QN_Net::TheNetManager;
    if (net == nullptr) {
        // Without a manager the orders are dropped, not kept for a later call.
        DiscardPendingOrders();
        return;
    }
    // The first order of each phase replaces the groups' orders; the later legs append to them.
    std::set<std::int32_t> phasesIssued;
    for (const QN_Util::RefPtr<QN_Net::Order>& order : pendingOrders_) {
        // An order for the manager's current phase acts at the next frame turn; one for another
        // phase gets turn 1. Both fields are set before the order is handed to the manager and the
        // replay.
        order->turn = order->phase == net->phase ? net->nextFrameTurn : 1;
        // insert reports true only the first time a phase is seen. Two defend orders placed during
        // deployment queue as battle, deployment, battle, deployment and get append 0, 0, 1, 1, so
        // each phase has its own replacing order.
        order->append = phasesIssued.insert(order->phase).second ? 0 : 1;
        net->EnqueueEvent(order.Get());
        net->replay.AddEvent(order.Get());
    }
    pendingOrders_.clear();
}

void OrderPlacementClass::DiscardPendingOrders() {
    pendingOrders_.clear();
}

void OrderPlacementClass::AnnounceFirstPendingOrder() const {
    if (pendingOrders_.empty()) {
        return;
    }
    // Only the front order is announced, so a route of several legs gives one message.
    const QN_Net::Order& order = *pendingOrders_.front();
    if (As<QN_Net::OrderSupport>(order) != nullptr) {
        const QN_Net::NetManager* net = QN_Net::TheNetManager;
        // Support is announced to the side of the ordering player, since no group carries it out.
        // The kind is an offset from kArtilleryCalledIn and must not run past
        // kNavalBarrageCalledIn.
        if (net != nullptr && order.kind >= 0 &&
            order.kind <= battle::battle_message::kNavalBarrageCalledIn - battle::battle_message::kArtilleryCalledIn) {
            battle::post_side_event(battle::battle_message::kArtilleryCalledIn + order.kind,
                                    net->Roles().GetPlayerSide(order.player));
        }
        return;
    }
    const std::int32_t message = GroupMessage(order);
    // One group speaks for the whole selection; an index below 0 or from kMaxGroups up posts
    // nothing.
    const battle::GroupIndex group = order.selection.GetPrimaryGroup();
    if (message != battle::kNone && group >= 0 && group < battle::kMaxGroups) {
        battle::post_group_event(message, group);
    }
}
