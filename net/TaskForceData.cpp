#include "net/TaskForceData.h"

#include "net/NetManager.h"

#include <algorithm>

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 16;

[[maybe_unused]] const int registeredTaskForce = RegisterClass_TaskForceData();

// The points the list's groups beyond those the force held cost (those were bought), or -1 when the list names a
// type the battle neither offers nor the force held, counts below 0 or has more bought of a type than offered.
std::int64_t CostBeyondHeld(const RVI::GroupList& list, const RVI::GroupList& held, const RVI::GroupList& offer) {
    std::int64_t cost = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const RVI::GroupList::Entry& entry = list.GetEntry(i);
        const std::int32_t offered = offer.GetCountOf(entry.groupType);
        const std::int32_t kept = held.GetCountOf(entry.groupType);
        const std::int64_t bought = std::max<std::int64_t>(0, std::int64_t{entry.count} - kept);
        if (entry.count < 0 || (offered <= 0 && kept <= 0) || bought > offered) {
            return -1;
        }
        cost += bought * RVI::GetGroupTypeCost(entry.groupType);
    }
    return cost;
}

} // namespace

int RegisterClass_TaskForceData() {
    return TaskForceData::Register();
}

TaskForceData::TaskForceData(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points,
                             std::int32_t senderSlot)
    : PeerMessage(kLobbyPhase, kUnscheduled, kNobody), points(points), sender_slot(senderSlot) {
    this->available.Assign(available);
    this->chosen.Assign(chosen);
}

int TaskForceData::GetMemorySize() const {
    return Event::GetMemorySize() + available.GetMemorySize() + chosen.GetMemorySize() + kMemoryExtra;
}

bool ForceFitsPurchase(const TaskForceData& force, const PurchaseStart& start) {
    const std::int64_t spent = CostBeyondHeld(force.chosen, start.held, start.offered);
    // A group of the force given back waits among those left to buy, free.
    return spent >= 0 && spent <= start.points && CostBeyondHeld(force.available, start.held, start.offered) >= 0 &&
           force.chosen.GetTotal() <= TaskForceData::kMaxGroups && force.points >= 0 && force.points <= start.points;
}

void TaskForceData::Execute() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr) {
        return;
    }
    if (sender_slot != 0 && sender_slot != 1) {
        manager->ProtocolError("a force of no player");
        return;
    }
    if (!ForceFitsPurchase(*this, manager->Roles().GetPurchaseStart(sender_slot))) {
        manager->ProtocolError("a force its side could not buy");
        return;
    }
    if (sender_slot == manager->LocalSlot()) {
        manager->exchanges.LocalForcesSent = true;
        if (!manager->exchanges.RemoteForcesReceived) {
            return;
        }
    } else {
        // Reserves are never the sender's to give: only types and counts are installed.
        RVI::GroupList offered;
        offered.Assign(available);
        RVI::GroupList bought;
        bought.Assign(chosen);
        manager->Screens().SetTaskForce(offered, bought, points);
        manager->exchanges.RemoteForcesReceived = true;
        if (!manager->exchanges.LocalForcesSent) {
            return;
        }
    }
    manager->exchanges.ResetForceExchange();
    manager->Screens().OnTaskForceReceived();
}

} // namespace QN_Net
