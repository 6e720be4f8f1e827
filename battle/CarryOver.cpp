#include "battle/CarryOver.h"
#include "battle/PlayerForces.h"
#include "battle/RatingGain.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "gamedata/TypeTables.h"

#include <vector>

namespace battle {
namespace {

constexpr std::int32_t kDropped = -1;
// Per mille of a group's infantry that must be fit for it to carry over.
constexpr std::int64_t kKeptShare = 500;
// Per mille of what his leadership lacks that a promoted man gains.
constexpr std::int64_t kPromotionShare = 50;

bool fit_infantry(const soldier& member) {
    return !member.is_vehicle() && !lost_to_carry_over(member);
}

// One carried group of the side being settled, with its infantry counted. Only a group that does not carry over
// gives men away, so only a giver's counts change afterwards.
struct Carried {
    full_group* group = nullptr;
    std::int32_t fit = 0;
    std::int32_t total = 0;
    bool keep = false;
    bool whole = false;
    bool leader_lost = false;
    // Already taken off the player's force list.
    bool struck = false;

    void give_one_man() {
        --fit;
        whole = whole || fit == 0;
    }
};

// The group's first soldier, or the one after its vehicle or gun.
soldier* leader_of(const full_group& group) {
    soldier* first = group.first_soldier;
    return first != nullptr && first->is_vehicle() ? first->next_in_group : first;
}

Carried count(full_group& group) {
    Carried counted{&group};
    for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (member->is_vehicle()) {
            continue;
        }
        ++counted.total;
        counted.fit += lost_to_carry_over(*member) ? 0 : 1;
    }
    // A group without infantry has nobody to carry over.
    counted.keep = counted.total > 0 && counted.fit * 1000LL / counted.total >= kKeptShare;
    counted.whole = counted.fit == 0 || counted.fit == counted.total;
    const soldier* leader = leader_of(group);
    counted.leader_lost = leader != nullptr && lost_to_carry_over(*leader);
    if (counted.keep && group.group_state != full_group::kInAction) {
        group.group_state = full_group::kInAction;
    } else if (!counted.keep && group.group_state == full_group::kInAction) {
        group.group_state = kDropped;
    }
    return counted;
}

// A refilled entry stands for the man it now holds (nobody of this battle for a recruit), and the entry he left for
// nobody: a medal given to a man of this battle after the carry-over goes with him, not to whoever took his place.
void refilled(soldier& entry, soldier* from) {
    entry.identity.soldier_index = from != nullptr ? from->identity.soldier_index : kNone;
    if (from != nullptr) {
        from->identity.soldier_index = kNone;
    }
}

void append_soldier(full_group& group, soldier* member) {
    soldier** link = &group.first_soldier;
    while (*link != nullptr) {
        link = &(*link)->next_in_group;
    }
    *link = member;
}

// The highest-ranking fit man after the leader takes his place, the first of equal ranks; without one a recruit
// does. The battle's own soldier of the promoted man gains the same leadership and the leader's rank.
void replace_leader(soldier& leader) {
    soldier* best = nullptr;
    for (soldier* member = leader.next_in_group; member != nullptr; member = member->next_in_group) {
        if (fit_infantry(*member) &&
            (best == nullptr || member->facts.ratings[rating::kRank] > best->facts.ratings[rating::kRank])) {
            best = member;
        }
    }
    if (best == nullptr) {
        leader.new_recruit();
        refilled(leader, nullptr);
        return;
    }
    leader.carry_over_from(*best, true);
    best->out_of_action = 1;
    const SoldierIndex promoted = best->identity.soldier_index;
    refilled(leader, best);
    const std::int32_t gain = raise_rating(leader, rating::kLeadership, kPromotionShare);
    if (soldier* own = soldier_at(promoted)) {
        add_rating_gain(*own, rating::kLeadership, gain);
        own->facts.ratings[rating::kRank] = leader.facts.ratings[rating::kRank];
    }
}

// A fit man of the same unit from a group that does not carry over, the first in list order; null when none.
soldier* find_donor(std::vector<Carried>& groups, std::int32_t unitId, Carried*& donorGroup) {
    for (Carried& donor : groups) {
        if (donor.keep || donor.whole) {
            continue;
        }
        for (soldier* member = donor.group->first_soldier; member != nullptr; member = member->next_in_group) {
            if (fit_infantry(*member) && member->facts.unit_id == unitId) {
                donorGroup = &donor;
                return member;
            }
        }
    }
    return nullptr;
}

void replace_losses(const Carried& group, std::vector<Carried>& groups) {
    soldier* leader = leader_of(*group.group);
    if (leader == nullptr) {
        return;
    }
    if (group.leader_lost) {
        replace_leader(*leader);
    }
    for (soldier* member = leader->next_in_group; member != nullptr; member = member->next_in_group) {
        if (member->is_vehicle() || !lost_to_carry_over(*member)) {
            continue;
        }
        Carried* donorGroup = nullptr;
        if (soldier* donor = find_donor(groups, member->facts.unit_id, donorGroup)) {
            member->carry_over_from(*donor, false);
            donor->out_of_action = 1;
            refilled(*member, donor);
            donorGroup->give_one_man();
        } else {
            member->new_recruit();
            refilled(*member, nullptr);
        }
    }
}

// Takes off the player's force list one group for every carried group of the side that does not carry over, going
// through the list from its last entry to its first.
void cut_force_list(std::vector<Carried>& groups, Side side) {
    PlayerForces* players = playerForces.Get();
    const std::int32_t slot = players != nullptr ? players->FindPlayerBySide(side) : kNone;
    if (slot < 0) {
        return;
    }
    RVI::GroupList forces = players->GetPlayerGroups(slot);
    const RV_GameSystem::GroupDataBase& types = RV_GameSystem::Group_data_base;
    for (int entry = forces.GetCount() - 1; entry >= 0; --entry) {
        const std::int32_t row = forces.GetEntry(entry).groupType;
        if (row < 0 || row >= types.count) {
            continue;
        }
        const GroupTypeId typeId = types.records[static_cast<std::size_t>(row)][RV_GameSystem::group_slot::kTypeId];
        for (Carried& carried : groups) {
            if (carried.keep || carried.struck || carried.group->type_id != typeId) {
                continue;
            }
            if (!forces.RemoveGroup(row)) {
                break;
            }
            carried.struck = true;
        }
    }
    players->CopyPlayerGroups(slot, forces);
}

} // namespace

bool lost_to_carry_over(const soldier& member) {
    return (member.life_state >= 2 && member.life_state <= 4) || member.out_of_action != 0;
}

void scenario::carry_over_forces() {
    // A second settlement replaces the first's list rather than adding to it.
    release_carried_groups(carry_over_groups);
    carry_over_groups = nullptr;
    full_group** tail = &carry_over_groups;
    for (GroupIndex index = 0; index < table_marks.groups; ++index) {
        const full_group* source = group_at(index);
        if (source == nullptr) {
            continue;
        }
        auto* copy = new full_group(*source);
        copy->AddRef();
        for (const soldier* member = source->first_soldier; member != nullptr; member = member->next_in_group) {
            auto* man = new soldier(*member);
            man->AddRef();
            append_soldier(*copy, man);
        }
        *tail = copy;
        tail = &copy->next_in_battle;
    }
    for (Side side = 0; side < 2; ++side) {
        std::vector<Carried> groups;
        for (full_group* group = carry_over_groups; group != nullptr; group = group->next_in_battle) {
            if (group->side == side) {
                groups.push_back(count(*group));
            }
        }
        for (Carried& group : groups) {
            if (group.keep && !group.whole) {
                replace_losses(group, groups);
            }
        }
        cut_force_list(groups, side);
    }
}

} // namespace battle
