/*
 * Passes a player's orders to the network layer and answers calls for help. QueueOrder collects
 * orders in pendingOrders_, and SendPendingOrder hands over at most one of them per call.
 * RequestHelp may send another task force to the named group and, when supportTimer_ allows, runs
 * ChooseSupportTarget and then CallSupport, in that order, since the first leaves its choice in
 * targetGroup_ for the second. The support order goes through the same queue as the others.
 */
#include "ai/GroupCentre.h"
#include "ai/MapManager.h"
#include "ai/Player.h"
#include "ai/PlayerManager.h"
#include "ai/TaskForces.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "net/NetManager.h"
#include "util/CheckedTruncation.h"

#include <string>

namespace RVI {
namespace {

constexpr std::int32_t kNoHelpGoal = 4;
// Start value of the nearest-group search; a group this far away or farther is never picked.
constexpr std::int32_t kFarthestSupportTarget = 1000000;

bool IsVehicleTargetClass(std::int32_t groupClass) {
    return (groupClass >= 9 && groupClass <= 16) || (groupClass >= 18 && groupClass <= 20);
}

std::int32_t ClassOfGroup(const battle::full_group& group) {
    const RV_GameSystem::GroupRecord* type = battle::group_type(group.type_index);
    return type != nullptr ? (*type)[battle::group_type_slot::kGroupClass] : battle::kNone;
}

} // namespace

std::int32_t CPlayer::QueueOrder(QN_Util::RefPtr<QN_Net::Order> order) {
    if (order) {
        pendingOrders_.push_back(std::move(order));
    }
    return static_cast<std::int32_t>(pendingOrders_.size());
}

void CPlayer::SendPendingOrder() {
    if (pendingOrders_.empty()) {
        return;
    }
    QN_Net::NetManager* net = QN_Net::TheNetManager;
    if (orderTimer_.GetElapsed() > kOrderSpacingMs && net != nullptr) {
        // The local reference keeps the order alive after it leaves the queue, while the net
        // manager and the replay get plain pointers.
        const QN_Util::RefPtr<QN_Net::Order> order = std::move(pendingOrders_.front());
        pendingOrders_.pop_front();
        // The turn is set before the order is handed on, so the net manager and the replay get the
        // same one.
        order->turn = net->nextFrameTurn;
        net->EnqueueEvent(order.Get());
        net->replay.AddEvent(order.Get());
        if (thePlayerManager != nullptr) {
            thePlayerManager->Trace("player " + std::to_string(slot_) + " sends " + order->GetClassInfo()->name +
                                    " for turn " + std::to_string(order->turn));
        }
    }
    orderTimer_.Reset();
}

// Only the first task force that qualifies is sent, never the caller itself. Support is weighed
// separately, whatever defensive holds, and picks its own target rather than the given group.
void CPlayer::RequestHelp(std::int32_t callerId, GroupIndex group) {
    if (defensive == 1) {
        for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
            if (force->GetInitialGoal() != kNoHelpGoal && force->GetId() != callerId) {
                force->SendToGroup(group);
                break;
            }
        }
    }
    const std::uint32_t wait = supportStarted_ ? kNextSupportAfterMs : kFirstSupportAfterMs;
    if (supportTimer_.GetElapsed() > wait) {
        ChooseSupportTarget();
        CallSupport();
        // The timer restarts even if CallSupport queued nothing, so the next try waits for
        // kNextSupportAfterMs.
        supportTimer_.Reset();
        supportStarted_ = true;
    }
}

// Takes the first match in list order, without regard to distance.
GroupIndex CPlayer::FindVehicleTarget() const {
    if (thePlayerManager == nullptr) {
        return battle::kNone;
    }
    for (const QN_Util::RefPtr<CPlayer>& player : thePlayerManager->GetEnemyPlayers(side_)) {
        for (const auto& [index, group] : player->groups_) {
            if (IsVehicleTargetClass(ClassOfGroup(*group)) && group->group_state == battle::full_group::kInAction) {
                return index;
            }
        }
    }
    return battle::kNone;
}

void CPlayer::ChooseSupportTarget() {
    // Overwrites the old target at once, so CallSupport sees kNone when neither search finds a
    // group.
    targetGroup_ = FindVehicleTarget();
    if (targetGroup_ != battle::kNone || thePlayerManager == nullptr) {
        return;
    }
    const COwnershipMap* map = theMapManager != nullptr ? theMapManager->GetMap() : nullptr;
    const CMapCell* cell = map != nullptr ? map->GetCell(QN_Util::SaturatedTruncation(basePoint[0]),
                                                         QN_Util::SaturatedTruncation(basePoint[1]))
                                          : nullptr;
    if (cell == nullptr) {
        return;
    }
    const engine::Vector3 centre = cell->GetCentre();
    std::int32_t best = kFarthestSupportTarget;
    for (const QN_Util::RefPtr<CPlayer>& player : thePlayerManager->GetEnemyPlayers(side_)) {
        for (const auto& [index, group] : player->groups_) {
            if (group->group_state != battle::full_group::kInAction) {
                continue;
            }
            const engine::Vector3 at = GroupCentre(*group, PlaysPrivately());
            // Distances are cut to whole units and compared with a strict less-than, so of two
            // groups at 120.2 and 120.9 the first one met stays.
            const std::int32_t distance = QN_Util::SaturatedTruncation(
                engine::Vector3Length({at.x - centre.x, at.y - centre.y, at.z - centre.z}));
            if (distance < best) {
                best = distance;
                targetGroup_ = index;
            }
        }
    }
}

void CPlayer::CallSupport() {
    const battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr || targetGroup_ == battle::kNone) {
        return;
    }
    // Barrage goes before strike and strike before smoke: a slot with strike and smoke left asks
    // for kind 1.
    std::int32_t kind = battle::kNone;
    if (battle->has_barrage_support(slot_)) {
        kind = 0;
    } else if (battle->has_strike_support(slot_)) {
        kind = 1;
    } else if (battle->has_smoke_support(slot_)) {
        kind = 2;
    } else {
        return;
    }
    battle::full_group* target = battle::group_at(targetGroup_);
    if (target == nullptr) {
        return;
    }
    const engine::Vector3 at = GroupCentre(*target, PlaysPrivately());
    if (thePlayerManager != nullptr) {
        thePlayerManager->Trace("player " + std::to_string(slot_) + " calls support fire of kind " +
                                std::to_string(kind) + " on group " + std::to_string(targetGroup_));
    }
    // The order carries the point where the group stands now, not the group, so later moves do not
    // change it.
    QueueOrder(QN_Util::RefPtr<QN_Net::Order>(new QN_Net::OrderSupport(slot_, kind, 0, at)));
}

} // namespace RVI
