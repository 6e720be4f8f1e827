#pragma once

#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"

#include <cstdint>
#include <vector>

namespace battletest {

// The player manager's two default slots, for tests without one: slot p plays side p, buys the current battle's force
// list of its side, and has the nationality of its side's first group.
class TwoPlayers : public battle::ForceManagers {
public:
    std::int32_t player_slot_count() override { return 2; }
    battle::Side side_of_slot(std::int32_t slot) override { return slot; }
    std::vector<battle::BoughtGroups> bought_groups(std::int32_t slot) override {
        return battle::battle_force_list(side_of_slot(slot));
    }
    std::int32_t player_group_value(std::int32_t slot) override {
        const battle::scenario* battle = battle::scenario_instance;
        for (const battle::full_group* group = battle != nullptr ? battle->group_list : nullptr; group != nullptr;
             group = group->next_in_battle) {
            if (group->side == side_of_slot(slot)) {
                return group->type_values[0];
            }
        }
        return battle::kNone;
    }
};

} // namespace battletest
