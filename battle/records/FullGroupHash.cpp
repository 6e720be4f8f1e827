/*
 * Feeds a group's state into a running state hash. Links to other records go in as the index the
 * linked record carries, so the result depends on the battle and not on heap addresses. The
 * group's own fields are added inside one AddLocally callback, and its orders add themselves to
 * the outer digest after it. The order of the calls is part of the result, so moving a line
 * changes the hash of an unchanged group.
 */
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "util/StateHash.h"

namespace battle {
namespace {

using QN_Util::StateHasher;

// The length is not added: N is fixed by the array's type, so the number of values can't differ
// between two groups.
template <std::size_t N>
void add_values(StateHasher& hasher, const std::array<std::int32_t, N>& values) {
    for (const std::int32_t value : values) {
        hasher.AddInt32(value);
    }
}

} // namespace

void full_group::AddToStateHash(StateHasher& digest) const {
    digest.AddLocally([&](StateHasher& hasher) {
        hasher.AddInt32(reserved);
        // A null link adds kNone instead of nothing, so the values after it keep their place in
        // the sequence.
        hasher.AddInt32(next_in_battle != nullptr ? next_in_battle->group_index : kNone);
        hasher.AddInt32(first_team != nullptr ? first_team->team_index : kNone);
        hasher.AddInt32(first_soldier != nullptr ? first_soldier->identity.soldier_index : kNone);
        add_values(hasher, identity_lead);
        hasher.AddInt32(group_index);
        hasher.AddInt32(group_value);
        add_values(hasher, identity_mid);
        hasher.AddInt32(side);
        hasher.AddInt32(player_slot);
        add_values(hasher, type_values);
        add_values(hasher, identity_tail);
        // size() bytes are added whatever they hold, with no stop at a zero byte.
        hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(setup_name.data()), setup_name.size()});
        hasher.AddInt32(setup_id);
        add_values(hasher, setup_table);
        hasher.AddInt32(setup_id_2);
        add_values(hasher, setup_values);
        add_values(hasher, result_table);
        add_values(hasher, result_values);
        // The battle:: is needed: inside this method the plain name finds
        // full_group::AddToStateHash, which hides the free functions.
        battle::AddToStateHash(hasher, waypoints, waypoint_count);
        hasher.AddInt32(waypoint_count);
        battle::AddToStateHash(hasher, centre);
        battle::AddToStateHash(hasher, destination);
        battle::AddToStateHash(hasher, start_point);
        hasher.AddUInt32(centre_from_active);
        hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(type_name.data()), type_name.size()});
        hasher.AddInt32(type_index);
        hasher.AddInt32(type_id);
        hasher.AddInt32(vehicle != nullptr ? vehicle->index : kNone);
        hasher.AddInt32(under_fire_timer.start);
        hasher.AddUInt32(under_fire_timer.period);
        // The braced list must have one element type, so a member that isn't a std::int32_t can't
        // simply join it.
        for (const std::int32_t value : {team_count, soldier_count, group_state, initial_strength, fit_count,
                                         present_count, mean_cost_a, mean_cost_b, strength_spare, mean_morale_value,
                                         max_posture, strength_points, base_strength_points, strength_permille}) {
            hasher.AddInt32(value);
        }
        for (const std::uint8_t flag :
             {capability_spare, can_fire, can_fire_smoke, can_move, ignores_craters, in_contact}) {
            hasher.AddUInt32(flag);
        }
        hasher.AddInt32(squared_path_estimate);
        battle::AddToStateHash(hasher, threat_point);
        hasher.AddInt32(attacking_team != nullptr ? attacking_team->team_index : kNone);
        hasher.AddFloat(threat_heading);
        hasher.AddInt32(under_fire);
        hasher.AddInt32(threat_group != nullptr ? threat_group->group_index : kNone);
        hasher.AddInt32(last_contact_time);
    });
    // The orders go to the caller's digest directly, after the callback's part.
    orders.AddToStateHash(digest);
}

} // namespace battle
