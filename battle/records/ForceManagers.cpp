#include "battle/records/ForceManagers.h"

#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "gamedata/Campaign.h"

namespace battle {

std::vector<BoughtGroups> ForceManagers::bought_groups(std::int32_t slot) {
    std::vector<BoughtGroups> bought;
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return bought;
    }
    const RVI::GroupList& list = campaign->GetGroupList(side_of_slot(slot));
    for (int k = 0; k < list.GetCount(); ++k) {
        const RVI::GroupList::Entry& entry = list.GetEntry(k);
        bought.push_back({entry.groupType, entry.count});
    }
    return bought;
}

std::int32_t ForceManagers::player_group_value(std::int32_t slot) {
    const Side side = side_of_slot(slot);
    for (const full_group* group = scenario_instance != nullptr ? scenario_instance->group_list : nullptr;
         group != nullptr; group = group->next_in_battle) {
        if (group->side == side) {
            return group->type_values[0];
        }
    }
    return kNone;
}

ForceManagers& force_managers() {
    return QN_Util::InstalledOrStandIn(forceManagers);
}

} // namespace battle
