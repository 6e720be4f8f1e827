#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/ThinkClock.h"
#include "util/VectorAngles.h"

#include <cstdint>

namespace battle {
namespace {

constexpr std::int64_t kContactMemoryMs = 30000;

// The group of an enemy soldier, when it is still in action.
full_group* group_in_action_of(SoldierIndex index) {
    const soldier* enemy = soldier_at(index);
    full_group* group = enemy != nullptr ? group_at(enemy->identity.group_index) : nullptr;
    return group != nullptr && group->group_state == full_group::kInAction ? group : nullptr;
}

// The strongest enemy group in action that one of the members is fighting: the one that engaged him or the one he
// chose to fire at. The first seen wins a tie.
full_group* strongest_threat(const full_group& group) {
    full_group* strongest = nullptr;
    std::int32_t best = kNone;
    for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (!IsActive(member->life_state) || member->threat_source == kNone || member->chosen_target == kNone) {
            continue;
        }
        for (const SoldierIndex enemy : {member->threat_source, member->chosen_target}) {
            full_group* candidate = group_in_action_of(enemy);
            if (candidate != nullptr && candidate->strength_points > best) {
                strongest = candidate;
                best = candidate->strength_points;
            }
        }
    }
    return strongest;
}

} // namespace

void full_group::think() {
    for (team* member = first_team; member != nullptr; member = member->next_in_group) {
        member->think();
    }
    compute_centre();
    if (static_cast<std::int64_t>(game_clock_now()) >=
        static_cast<std::int64_t>(last_contact_time) + kContactMemoryMs) {
        in_contact = 0;
    }
    threat_group = strongest_threat(*this);
    const engine::Vector3* point = threat_group != nullptr     ? &threat_group->centre
                                   : attacking_team != nullptr ? &attacking_team->position
                                                               : nullptr;
    if (point != nullptr) {
        threat_point = *point;
        threat_heading = QN_Util::VectorYaw({point->x - centre.x, point->y - centre.y, point->z - centre.z});
    }
    update_strength();
    if (timer_due(orders.morale.timer)) {
        judge_morale();
    }
    if (group_state == kInAction || group_state == kOutOfBattle) {
        order_step();
    }
}

} // namespace battle
