/*
 * Feeds the state of one team into a state hash, field by field. Links to soldiers, other teams
 * and the vehicle record go in as table indexes, with kNone for a null link, because addresses can
 * differ between runs while the indexes stay the same for the same state. The team's own fields
 * are gathered inside one AddLocally call; the orders add themselves to the digest directly,
 * outside it.
 */
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "util/StateHash.h"

namespace battle {
namespace {

std::int32_t index_of(const soldier* member) {
    return member != nullptr ? member->identity.soldier_index : kNone;
}

std::int32_t index_of(const team* other) {
    return other != nullptr ? other->team_index : kNone;
}

} // namespace

void team::AddToStateHash(QN_Util::StateHasher& digest) const {
    digest.AddLocally([&](QN_Util::StateHasher& hasher) {
        hasher.AddInt32(in_use);
        for (const std::int32_t value : identity_lead) {
            hasher.AddInt32(value);
        }
        for (const std::int32_t value : {team_index, group_index, group_value, vehicle_record, unit_type_id, side,
                                         player_slot, type_values[0], type_values[1], type_values[2], vehicle_kind}) {
            hasher.AddInt32(value);
        }
        battle::AddToStateHash(hasher, waypoints, waypoint_count);
        // The leg hash clamps the count into the array, so counts of -1 and 0 both add no leg
        // bytes; hashing the raw count as well keeps them apart.
        hasher.AddInt32(waypoint_count);
        hasher.AddInt32(index_of(next_in_battle));
        hasher.AddInt32(index_of(next_in_group));
        hasher.AddInt32(index_of(first_soldier));
        hasher.AddInt32(type_code);
        hasher.AddInt32(group_class);
        hasher.AddUInt32(armed);
        battle::AddToStateHash(hasher, position);
        battle::AddToStateHash(hasher, destination);
        hasher.AddUInt32(has_active);
        battle::AddToStateHash(hasher, start_point);
        hasher.AddFloat(facing);
        for (const SoldierIndex member : members) {
            hasher.AddInt32(member);
        }
        hasher.AddInt32(member_count);
        // A null place adds kNone instead of being skipped, so the places after it keep their
        // position in the hashed sequence.
        for (const soldier* member : ordered_members) {
            hasher.AddInt32(index_of(member));
        }
        hasher.AddInt32(vehicle_team_record != nullptr ? vehicle_team_record->index : kNone);
        hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
        hasher.AddInt32(team_state);
        hasher.AddInt32(current_task.kind);
        battle::AddToStateHash(hasher, current_task.point);
        hasher.AddInt32(current_task.team);
        hasher.AddInt32(current_task.side);
        hasher.AddInt32(current_task.values[0]);
        hasher.AddInt32(current_task.values[1]);
        hasher.AddInt32(throw_budget);
    });
    orders.AddToStateHash(digest);
}

} // namespace battle
