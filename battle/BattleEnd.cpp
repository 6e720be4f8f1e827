/*
 * Settles what a finished battle means for its soldiers: who goes out of action and what ratings
 * the others gain. mark_lost_vehicles sets the out_of_action flags that award_experience checks,
 * so it has to run first if the lost are to gain nothing. Both walk the soldier table by index and
 * pass over empty entries.
 */
#include "battle/RatingGain.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"

#include <algorithm>
#include <cmath>

namespace battle {
namespace {

constexpr std::int32_t kFarthest = 99999;

bool in_play(const soldier& member) {
    return member.life_state >= 1 && member.life_state <= 3;
}

// The whole units of a world distance; beyond any battlefield it stays at the farthest.
std::int32_t whole_units(float distance) {
    // The limit is tested before the cast, because converting a float too large for the integer is
    // undefined. Both 12.9 and -12.9 give 12, and a NaN fails the test and gives kFarthest.
    const float whole = std::trunc(std::abs(distance));
    return whole < static_cast<float>(kFarthest) ? static_cast<std::int32_t>(whole) : kFarthest;
}

// The larger of the x and z gaps, with height ignored: gaps of 30.7 and 12.2 give 30.
std::int32_t integer_distance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::max(whole_units(a.x - b.x), whole_units(a.z - b.z));
}

// The crew after a vehicle in its group's chain go out of action with it.
void put_crew_out_of_action(soldier& vehicle) {
    for (soldier* member = vehicle.next_in_group; member != nullptr; member = member->next_in_group) {
        if (in_play(*member) && member->out_of_play == 0) {
            member->out_of_action = 1;
        }
    }
}

// The live group other than the vehicle's own nearest to it, the first of equal distances; null when none.
const full_group* nearest_other_group(const soldier& vehicle) {
    const full_group* nearest = nullptr;
    std::int32_t best = kFarthest;
    for (GroupIndex index = 0; index < table_marks.groups; ++index) {
        const full_group* group = group_at(index);
        if (group == nullptr || group->group_state != full_group::kInAction || index == vehicle.identity.group_index) {
            continue;
        }
        const std::int32_t distance = integer_distance(group->centre, vehicle.position);
        // A group as far as kFarthest never passes this test, so it cannot be the nearest.
        if (distance < best) {
            best = distance;
            nearest = group;
        }
    }
    return nearest;
}

// A damaged vehicle whose nearest live group is the enemy's is left behind: its group leaves the battle.
void leave_damaged_vehicle(soldier& vehicle, Side side) {
    const team_record* record = team_record_at(vehicle.identity.team_record_index);
    if (record == nullptr || (record->damaged == 0 && record->knocked_out == 0)) {
        return;
    }
    const full_group* nearest = nearest_other_group(vehicle);
    if (nearest == nullptr || nearest->side == side) {
        return;
    }
    // This also hides the group from nearest_other_group for the vehicles checked after this one.
    if (full_group* own = group_at(record->group_index)) {
        own->group_state = full_group::kOutOfBattle;
    }
    vehicle.out_of_action = 1;
}

} // namespace

void scenario::mark_lost_vehicles() {
    for (Side side = 0; side < 2; ++side) {
        for (SoldierIndex index = 0; index < table_marks.soldiers; ++index) {
            soldier* member = soldier_at(index);
            // Vehicles pass whatever their life_state; only men must be in play.
            if (member == nullptr || member->identity.side != side || member->riding != 0 || member->out_of_play != 0 ||
                member->out_of_action != 0 || (!member->is_vehicle() && !in_play(*member))) {
                continue;
            }
            if (side == losing_side) {
                member->out_of_action = 1;
            } else if (member->is_vehicle()) {
                leave_damaged_vehicle(*member, side);
            }
            // The loop skips anyone riding, so men chained behind a lost vehicle are marked from
            // here.
            if (member->is_vehicle() && member->out_of_action != 0) {
                put_crew_out_of_action(*member);
            }
        }
    }
}

void scenario::award_experience() {
    for (SoldierIndex index = 0; index < table_marks.soldiers; ++index) {
        soldier* member = soldier_at(index);
        if (member == nullptr || member->is_vehicle() || !in_play(*member) || member->out_of_action != 0) {
            continue;
        }
        const auto& c = member->facts.action_counts;
        // Summed in 64 bits. Counts of 1, 0, 2, 4, 0 give 3 * 4 + 10 * 8 = 92 for experience and
        // 46 each for handling and firing; all zeros still give 50, 25 and 25.
        const std::int64_t e =
            3 * (static_cast<std::int64_t>(c[3]) + c[4]) + 10 * (static_cast<std::int64_t>(c[0]) + c[1] + c[2] + 5);
        raise_rating(*member, rating::kExperience, e);
        raise_rating(*member, rating::kHandling, e / 2);
        raise_rating(*member, rating::kFiring, e / 2);
    }
}

} // namespace battle
