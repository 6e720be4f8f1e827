/*
 * Keeps a group's membership and identity. Teams and soldiers hang on two singly linked chains
 * that start at first_team and first_soldier and run through the members' next_in_group; adding
 * and removing keeps the matching counts in step, and the searches for active soldiers walk the
 * second chain to tell whether the group still fights. Members are found through the battle's
 * tables and are not owned here. The group's identity must be filled in before teams are added,
 * because add_team copies it down at that moment.
 */
#include "battle/records/FullGroup.h"

#include "battle/records/BattleTables.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "gamedata/DatabaseLookups.h"
#include "util/ClassRegistry.h"
#include "util/DebugLog.h"

#include <algorithm>
#include <string_view>

namespace battle {
namespace {

constexpr std::uint32_t kNoPeriod = static_cast<std::uint32_t>(-1);
constexpr std::string_view kUnknown = "Unknown";

// Initialising this constant registers the class as a side effect; the value itself is not needed.
[[maybe_unused]] const int registered = RegisterClass_full_group();

} // namespace

int RegisterClass_full_group() {
    QN_Util::ClassRegistry::Register(full_group::classInfo.name, QN_Util::CreateObject<full_group>);
    return 0;
}

// setup_name starts zero-filled, so copying the 7 characters of the text into its 28 bytes leaves
// it terminated.
full_group::full_group() : under_fire_timer(kNoPeriod) {
    std::copy(kUnknown.begin(), kUnknown.end(), setup_name.begin());
    setup_table.fill(kNone);
    result_table.fill(kNone);
}

// Delegating to the default constructor gives the chains, waypoints, orders and timer their fresh
// values. Everything else is copied by hand, so a new field stays at its default here until it is
// added to the list. vehicle, attacking_team and threat_group are copied as pointers, so both
// groups refer to the same objects.
full_group::full_group(const full_group& other) : full_group() {
    SetName(other.GetName());
    reserved = other.reserved;
    identity_lead = other.identity_lead;
    group_index = other.group_index;
    group_value = other.group_value;
    identity_mid = other.identity_mid;
    side = other.side;
    player_slot = other.player_slot;
    type_values = other.type_values;
    identity_tail = other.identity_tail;
    setup_name = other.setup_name;
    setup_id = other.setup_id;
    setup_table = other.setup_table;
    setup_id_2 = other.setup_id_2;
    setup_values = other.setup_values;
    result_table = other.result_table;
    result_values = other.result_values;
    centre = other.centre;
    destination = other.destination;
    start_point = other.start_point;
    centre_from_active = other.centre_from_active;
    type_name = other.type_name;
    type_index = other.type_index;
    type_id = other.type_id;
    vehicle = other.vehicle;
    team_count = other.team_count;
    soldier_count = other.soldier_count;
    group_state = other.group_state;
    initial_strength = other.initial_strength;
    fit_count = other.fit_count;
    present_count = other.present_count;
    mean_cost_a = other.mean_cost_a;
    mean_cost_b = other.mean_cost_b;
    strength_spare = other.strength_spare;
    mean_morale_value = other.mean_morale_value;
    max_posture = other.max_posture;
    strength_points = other.strength_points;
    base_strength_points = other.base_strength_points;
    strength_permille = other.strength_permille;
    capability_spare = other.capability_spare;
    can_fire = other.can_fire;
    can_fire_smoke = other.can_fire_smoke;
    can_move = other.can_move;
    ignores_craters = other.ignores_craters;
    squared_path_estimate = other.squared_path_estimate;
    in_contact = other.in_contact;
    threat_point = other.threat_point;
    attacking_team = other.attacking_team;
    threat_heading = other.threat_heading;
    under_fire = other.under_fire;
    threat_group = other.threat_group;
    last_contact_time = other.last_contact_time;
    engaged_status = other.engaged_status;
    exposed_status = other.exposed_status;
}

full_group::~full_group() {
    orders.Clear();
    orders.ResetMorale();
}

const QN_Util::ClassInfo* full_group::GetClassInfo() const {
    return &classInfo;
}

// The chain heads are dropped without visiting the members, whose own next_in_group links keep
// their values. Identity and orders are left alone.
void full_group::reset() {
    first_team = nullptr;
    first_soldier = nullptr;
    next_in_battle = nullptr;
    soldier_count = 0;
    group_state = kInAction;
    type_name.fill('\0');
    setup_table.fill(kNone);
    setup_values.fill(0);
    result_values.fill(0);
}

std::int32_t full_group::group_class() const {
    const RV_GameSystem::GroupRecord* type = group_type(type_index);
    return type != nullptr ? (*type)[group_type_slot::kGroupClass] : kNone;
}

bool full_group::is_vehicle_group() const {
    return is_vehicle_group_class(group_class());
}

// The length stops at the first zero byte, or at the end of the array when there is none, so a
// name filling all 28 bytes is still read within bounds.
std::string full_group::type_name_text() const {
    return {type_name.data(),
            static_cast<std::size_t>(std::find(type_name.begin(), type_name.end(), '\0') - type_name.begin())};
}

QN_Util::String& full_group::get_type_name(QN_Util::String& name) const {
    name = RV_GameSystem::GroupDatabase::GetName(type_index);
    return name;
}

void full_group::add_team(TeamIndex index) {
    team* member = team_at(index);
    if (member == nullptr) {
        return;
    }
    // link points at the pointer to be changed, first first_team and then each next_in_group, so
    // an empty chain needs no case of its own.
    team** link = &first_team;
    while (*link != nullptr) {
        link = &(*link)->next_in_group;
    }
    *link = member;
    // The new team must end the chain; a link left from an earlier group would pull that group's
    // teams in.
    member->next_in_group = nullptr;
    member->group_index = group_index;
    member->group_value = group_value;
    member->side = side;
    member->player_slot = player_slot;
    member->type_values = type_values;
    member->start_point = start_point;
    ++team_count;
}

bool full_group::remove_team(team& member) {
    // Logged rather than shown: a box in the middle of a battle would stall the other machine.
    if (team_count < 2) {
        QN_Util::DebugLog("Try to delete a team from group \n with only one team.");
        return false;
    }
    // Stops at the pointer that leads to the member, so the head and later teams are unlinked
    // alike. With A, B, C and B to go, link ends on A's next_in_group, which then receives C.
    team** link = &first_team;
    while (*link != nullptr && *link != &member) {
        link = &(*link)->next_in_group;
    }
    if (*link == nullptr) {
        QN_Util::DebugLog("Team was not with this group");
        return false;
    }
    *link = member.next_in_group;
    member.next_in_group = nullptr;
    --team_count;
    return true;
}

// Appends at the tail and answers the new count; an unchanged count means the index led to no
// soldier. Unlike add_team, it hands no identity down.
std::int32_t full_group::add_soldier(SoldierIndex index) {
    soldier* member = soldier_at(index);
    if (member == nullptr) {
        return soldier_count;
    }
    soldier** link = &first_soldier;
    while (*link != nullptr) {
        link = &(*link)->next_in_group;
    }
    *link = member;
    member->next_in_group = nullptr;
    return ++soldier_count;
}

// Matches by address and leaves the count alone when the soldier is not on the chain. His own
// next_in_group is kept, so it still leads to the man who followed him.
void full_group::unlink_soldier(const soldier& member) {
    soldier** link = &first_soldier;
    while (*link != nullptr && *link != &member) {
        link = &(*link)->next_in_group;
    }
    if (*link != nullptr) {
        *link = member.next_in_group;
        --soldier_count;
    }
}

// Chain order is the order of adding, so this is the earliest added soldier who is still active.
soldier* full_group::first_alive() const {
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_group) {
        if (IsActive(member->life_state)) {
            return member;
        }
    }
    return nullptr;
}

SoldierIndex full_group::first_alive_index() const {
    const soldier* member = first_alive();
    return member != nullptr ? member->identity.soldier_index : kNone;
}

soldier* full_group::first_infantry() const {
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_group) {
        if (IsActive(member->life_state) && !member->is_vehicle()) {
            return member;
        }
    }
    return nullptr;
}

SoldierIndex full_group::first_infantry_index() const {
    const soldier* member = first_infantry();
    return member != nullptr ? member->identity.soldier_index : kNone;
}

// A group whose only active members are vehicles does not count as fighting, even while its state
// is kInAction.
bool full_group::is_fighting() const {
    return group_state != kDestroyed && first_infantry() != nullptr;
}

} // namespace battle
