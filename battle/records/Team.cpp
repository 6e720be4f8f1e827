/*
 * Keeps a team's soldiers on a linked list from first_soldier through next_in_team, beside a table
 * of their indexes and a count. Joining stamps the team's identity on the soldier, so the team's
 * own identity has to be set before. Each think derives the team's position from its members and
 * renews the throw budget. Orders go on to the team's order list, and point orders take that
 * position along.
 */
#include "battle/records/Team.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "util/DebugLog.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>
#include <string_view>

namespace battle {
namespace {

constexpr std::string_view kUnknown = "Unknown";
// One member in three may throw between two thinks.
constexpr std::int32_t kThrowsPerBudgetMember = 3;

template <std::size_t N>
void put_text(std::array<char, N>& field, std::string_view text) {
    // Clearing the field first and copying at most N - 1 characters leaves a closing zero, which
    // name_text searches for.
    field.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field.begin());
}

} // namespace

void team::init(TeamIndex index) {
    team_index = index;
    put_text(name, kUnknown);
    members.fill(kNone);
    member_count = 0;
    first_soldier = nullptr;
    next_in_battle = nullptr;
    next_in_group = nullptr;
    vehicle_kind = 0;
    vehicle_team_record = nullptr;
    vehicle_record = kNone;
    // Soldiers copy these values when they join, so they have to be filled in between init and the
    // first add_soldier.
    type_values.fill(kNone);
}

full_group* team::group() const {
    return group_at(group_index);
}

std::string team::name_text() const {
    return {name.data(), static_cast<std::size_t>(std::find(name.begin(), name.end(), '\0') - name.begin())};
}

bool team::add_soldier(SoldierIndex index) {
    soldier* member = soldier_at(index);
    if (member == nullptr || member_count >= kMaxMembers) {
        QN_Util::DebugLog("A team could not take a soldier: no such soldier, or the team is full.");
        return false;
    }
    // Following the links themselves treats an empty team like a filled one: the walk ends at the
    // null pointer to overwrite, be it first_soldier or the last member's next_in_team.
    soldier** link = &first_soldier;
    while (*link != nullptr) {
        link = &(*link)->next_in_team;
    }
    *link = member;
    member->next_in_team = nullptr;
    // The group is told before the identity below is written, so at this call he still carries his
    // earlier one.
    if (full_group* owner = group(); owner != nullptr) {
        owner->add_soldier(index);
    }

    // The unit id stays the soldier's own: the team has none to give.
    SoldierIdentity& id = member->identity;
    id.team_index = team_index;
    id.group_index = group_index;
    id.group_value = group_value;
    id.team_record_index = vehicle_record;
    id.side = side;
    id.player_slot = player_slot;
    id.nationality = type_values[0];
    id.type_values = {type_values[1], type_values[2]};
    // The count is read before it is raised: the third soldier gets slot 2.
    member->team_slot = member_count;
    members[static_cast<std::size_t>(member_count)] = index;
    ++member_count;
    return true;
}

void team::remove_soldier(soldier& member) {
    soldier** link = &first_soldier;
    while (*link != nullptr && *link != &member) {
        link = &(*link)->next_in_team;
    }
    // A soldier who is not on this list changes nothing, so the count drops only for a real
    // member.
    if (*link == nullptr) {
        return;
    }
    *link = member.next_in_team;
    member.next_in_team = nullptr;
    member.identity.team_index = kNone;
    member.team_slot = kNone;
    // The members table and the other soldiers' slots are not touched here; renumber_members
    // rebuilds both from the list.
    --member_count;
}

// Closes the gaps in list order: when the second of three has left, slots 0 and 2 become 0 and 1.
// The count is left alone.
void team::renumber_members() {
    members.fill(kNone);
    std::int32_t ordinal = 0;
    for (soldier* member = first_soldier; member != nullptr && ordinal < kMaxMembers; member = member->next_in_team) {
        member->team_slot = ordinal;
        member->identity.team_index = team_index;
        members[static_cast<std::size_t>(ordinal)] = member->identity.soldier_index;
        ++ordinal;
    }
}

void team::update_position() {
    // Writes the mean only when somebody was counted, so a failed call leaves the position intact.
    const auto mean_over = [this](bool activeOnly, engine::Vector3& mean) {
        float x = 0.0f;
        float z = 0.0f;
        int counted = 0;
        for (const soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
            if (!activeOnly || IsActive(member->life_state)) {
                x += member->position.x;
                z += member->position.z;
                ++counted;
            }
        }
        if (counted > 0) {
            mean.x = x / static_cast<float>(counted);
            mean.z = z / static_cast<float>(counted);
        }
        return counted > 0;
    };
    // Active members count alone while there are any: two at x 10 and 20 give 15, even with an
    // inactive one at 90. Otherwise the whole list is averaged.
    has_active = mean_over(true, position) ? 1 : 0;
    // A team without members keeps the position it had.
    if (has_active == 0 && !mean_over(false, position)) {
        return;
    }
    // Looked up at the new x and z, so it has to follow the averaging.
    position.y = TerrainHeight(position.x, position.z);
}

void team::think() {
    update_position();
    reset_throw_budget();
}

void team::reset_throw_budget() {
    // Rounded down but at least 1: 2 members get 1 throw, 9 get 3.
    throw_budget = is_vehicle_team() ? 0 : std::max(1, member_count / kThrowsPerBudgetMember);
}

void team::use_throw_budget() {
    if (throw_budget > 0) {
        --throw_budget;
    }
}

void team::take_waypoints() {
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
        // Inactive members keep the route they had; the others start the copied one at its first
        // point.
        if (IsActive(member->life_state)) {
            member->waypoints = waypoints;
            member->waypoint_count = waypoint_count;
            member->next_waypoint = 0;
        }
    }
}

bool team::add_point_order(bool chain, std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& displacement) {
    // The position is the one from the last update_position, not recomputed here.
    return orders.AddChainedPointOrder(chain, kind, issueTurn, position, displacement);
}

bool team::add_fire_at_point_order(bool chain, std::int32_t kind, std::int32_t issueTurn,
                                   const engine::Vector3& point) {
    // The chain flag passes through ChainAppends here and in the two methods below, while a point
    // order hands it over unchanged.
    return orders.AddFireAtPointOrder(orders.ChainAppends(chain), kind, issueTurn, point);
}

bool team::add_fire_at_group_order(bool chain, std::int32_t kind, std::int32_t issueTurn, GroupIndex target) {
    return orders.AddFireAtGroupOrder(orders.ChainAppends(chain), kind, issueTurn, target);
}

bool team::add_around_target_order(bool chain, std::int32_t kind, std::int32_t issueTurn, std::int32_t facing,
                                   std::int32_t radius, std::int32_t arc) {
    return orders.AddAroundTargetOrder(orders.ChainAppends(chain), kind, issueTurn, facing, radius, arc);
}

} // namespace battle
