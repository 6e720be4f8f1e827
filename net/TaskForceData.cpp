#include "net/TaskForceData.h"

#include "gamedata/Campaign.h"
#include "net/NetManager.h"

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 16;

[[maybe_unused]] const int registeredTaskForce = RegisterClass_TaskForceData();

// Every entry of the list is a type the battle offers, counted between 0 and the battle's count.
bool WithinOffer(const RVI::GroupList& list, const RVI::GroupList& offer) {
    for (int i = 0; i < list.GetCount(); ++i) {
        const RVI::GroupList::Entry& entry = list.GetEntry(i);
        const std::int32_t offered = offer.GetCountOf(entry.groupType);
        if (offered <= 0 || entry.count < 0 || entry.count > offered) {
            return false;
        }
    }
    return true;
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

bool ForceFitsPurchase(const TaskForceData& force, std::int32_t side) {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr || side < 0 || side > 1) {
        return false;
    }
    const RVI::GroupList& offer = campaign->GetGroupList(side);
    const std::int32_t purchasePoints = campaign->GetPurchasePoints(side);
    return WithinOffer(force.chosen, offer) && WithinOffer(force.available, offer) &&
           force.chosen.GetTotal() <= TaskForceData::kMaxGroups && force.chosen.GetCost() <= purchasePoints &&
           force.points >= 0 && force.points <= purchasePoints;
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
    if (!ForceFitsPurchase(*this, manager->Roles().GetPlayerSide(sender_slot))) {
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
