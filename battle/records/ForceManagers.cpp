/*
 * Copies a side's bought groups out of the current campaign, in list order and without merging
 * equal types, and gives access to the managers that battle set-up asks.
 */
#include "battle/records/ForceManagers.h"

#include "gamedata/Campaign.h"

namespace battle {

std::vector<BoughtGroups> battle_force_list(Side side) {
    std::vector<BoughtGroups> bought;
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return bought;
    }
    const RVI::GroupList& list = campaign->GetGroupList(side);
    for (int k = 0; k < list.GetCount(); ++k) {
        const RVI::GroupList::Entry& entry = list.GetEntry(k);
        bought.push_back({entry.groupType, entry.count});
    }
    return bought;
}

ForceManagers& force_managers() {
    // The fallback lives on between calls, so a map size or state set on it is still there later.
    static ForceManagers none;
    ForceManagers* installed = forceManagers.Get();
    return installed != nullptr ? *installed : none;
}

} // namespace battle
