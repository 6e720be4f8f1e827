/*
 * Builds and takes apart the records of a battle, and feeds the battle's state to the hash. The
 * new_ methods put a fresh object in the lowest empty slot of a shared table and answer the slot
 * number as its index; groups, teams and soldiers also join a battle-wide chain. Removal works
 * downwards, from a group through its teams to their soldiers, and takes each off its chains
 * before deleting it. The free_ methods empty whole chains or tables instead. install_scenario
 * makes one scenario the current battle and releases the one before it.
 */
#include "battle/records/Scenario.h"

#include "battle/records/ActionTimers.h"
#include "battle/records/BattleLog.h"
#include "battle/records/FullGroup.h"
#include "battle/records/SetupStore.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/ThinkScheduler.h"
#include "battle/records/WeaponInstance.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "util/ClassRegistry.h"
#include "util/ObjectStream.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace battle {
namespace {

// Infantry unit ids from here on are the Axis side's; the team that takes the soldier hands him its own side later.
constexpr std::int32_t kAxisUnitIdsFrom = 12000;
constexpr Side kAxis = 1;
// A vehicle whose kind value in the vehicle table is above this is kind 1, any other kind 2.
constexpr std::int32_t kTrackedKindAbove = 3;
constexpr std::array<float, scenario::kPostures> kEyeHeights{0.67f, 1.5f, 2.0f, 3.0f};
// The two dwords that Read and Write move after the base object's data.
constexpr int kStreamBytes = 8;
// Slots 0-2 hold weapon instances of their own.
constexpr int kCarriedSlots = 3;

int RegisterClass_scenario() {
    QN_Util::ClassRegistry::Register(scenario::classInfo.name, QN_Util::CreateObject<scenario>);
    return 0;
}

// Nothing reads this variable: its initializer runs at program start and registers the class, so
// that a scenario can be created by name.
[[maybe_unused]] const int registered = RegisterClass_scenario();

// Puts the object in the table's lowest empty slot and raises the table's mark past it; -1 when the table is full.
template <class T, std::size_t N>
int TakeSlot(std::array<T*, N>& table, int& mark, T* object, const char* what) {
    // A slot freed earlier is used again before the table grows. With slots 0, 1 and 3 filled, the
    // next object gets 2 and the mark stays 4; the one after gets 4 and the mark becomes 5.
    for (std::size_t slot = 0; slot < N; ++slot) {
        if (table[slot] == nullptr) {
            table[slot] = object;
            mark = std::max(mark, static_cast<int>(slot) + 1);
            return static_cast<int>(slot);
        }
    }
    BattleLog(std::string("scenario: the ") + what + " table is full (" + std::to_string(N) + ")");
    // The object is not stored then, so the caller still owns it and has to delete it.
    return kNone;
}

// Appends at the tail of a chain linked through `Link`; answers the old tail (null for an empty chain).
template <class T, T* T::*Link>
T* Append(T*& head, T* object) {
    // The new object becomes the end of the chain, so an old link in it must not lead on to other
    // records.
    object->*Link = nullptr;
    if (head == nullptr) {
        head = object;
        return nullptr;
    }
    T* tail = head;
    while (tail->*Link != nullptr) {
        tail = tail->*Link;
    }
    tail->*Link = object;
    return tail;
}

// Takes the object off a chain linked through `Link`, wherever it stands; false when it was not on it.
template <class T, T* T::*Link>
bool Unlink(T*& head, const T* object) {
    // Walks the links rather than the objects, so the head is taken off in the same way as a
    // member in the middle. The object itself is neither changed nor deleted.
    for (T** link = &head; *link != nullptr; link = &((*link)->*Link)) {
        if (*link == object) {
            *link = object->*Link;
            return true;
        }
    }
    return false;
}

// The chain's order by the members' own indices, then its end.
template <class T, T* T::*Link, class Index>
void HashChain(QN_Util::StateHasher& hasher, const T* head, Index index) {
    for (const T* member = head; member != nullptr; member = member->*Link) {
        hasher.AddInt32(index(*member));
    }
    // The end mark keeps neighbouring chains apart: without it, 1, 2 followed by 3 would hash like
    // 1 followed by 2, 3.
    hasher.AddInt32(kNone);
}

// Asks for a record's memory ahead of its use. The records lie apart on the heap, kilobytes each, and a digest taken
// once a frame finds few of them in the cache: fetched while the record before is hashed, they arrive in time.
template <class T>
void Prefetch(const T* record) {
    constexpr std::size_t kCacheLine = 64;
    const char* bytes = reinterpret_cast<const char*>(record);
    for (std::size_t at = 0; at < sizeof(T); at += kCacheLine) {
        // A hint to the processor that changes no data, so the hash is the same with or without
        // it. One request goes out per 64 bytes: a record of 200 bytes asks at 0, 64, 128 and 192.
        __builtin_prefetch(bytes + at);
    }
}

// The slots below the table's mark: none at or past it has been filled since the tables were cleared.
template <class T, std::size_t N>
void HashTable(QN_Util::StateHasher& hasher, const std::array<T*, N>& table, int mark) {
    // The clamp keeps a mark outside 0 to N from leading the loop out of the table.
    const auto used = static_cast<std::size_t>(std::clamp(mark, 0, static_cast<int>(N)));
    hasher.AddInt32(static_cast<std::int32_t>(used));
    for (std::size_t slot = 0; slot < used; ++slot) {
        if (slot + 1 < used && table[slot + 1] != nullptr) {
            Prefetch(table[slot + 1]);
        }
        const T* entry = table[slot];
        // Empty slots are hashed too, so the same record in slot 2 and in slot 3 gives different
        // results.
        hasher.AddBool(entry != nullptr);
        if (entry != nullptr) {
            entry->AddToStateHash(hasher);
        }
    }
}

} // namespace

scenario::scenario() = default;

scenario::~scenario() {
    free_groups();
    free_teams();
    // Normally freed before, by free_battle; a battle dropped without it leaves no soldier behind.
    free_soldiers();
    // The tables are shared by all scenario objects, so only one that has been installed may empty
    // them. One that was merely created, for instance to be read from a stream, must leave another
    // battle's records alone.
    if (owns_tables_) {
        free_team_records();
        free_weapon_instances();
    }
}

const QN_Util::ClassInfo* scenario::GetClassInfo() const {
    return &classInfo;
}

void scenario::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    stream.ReadDword(stream_version);
    std::int32_t groups = 0;
    stream.ReadDword(groups);
    // The count is read into a local and checked first: -1 is accepted, anything lower or above
    // kMaxGroups fails the stream and leaves group_count as it was.
    if (groups < kNone || groups > kMaxGroups) {
        stream.Fail();
        return;
    }
    group_count = groups;
}

void scenario::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    // The version is written as 0, whatever stream_version holds.
    stream.WriteDword(std::int32_t{0});
    stream.WriteDword(group_count);
}

int scenario::GetMemorySize() const {
    // The base class already counts its own part, so sizeof(Object) is taken off to avoid counting
    // it twice.
    return Object::GetMemorySize() + static_cast<int>(sizeof(scenario) - sizeof(QN_Util::Object));
}

int scenario::GetSerializedSize() const {
    return Object::GetSerializedSize() + kStreamBytes;
}

// Sets the counters, timers and settings back, but frees nothing: the tables, their marks and the
// chains stay as they are. Records still alive would no longer match the zeroed counts.
void scenario::reset_for_setup() {
    controller_slots = {kFreeControllerSlot, kFreeControllerSlot, 0};
    debug_cycling = {.mode = shell::BattleServices::DebugCycling::kGroupMode};
    eye_heights = kEyeHeights;
    side_count = 2;
    team_count = 0;
    group_count = 0;
    soldier_count = 0;
    weapon_instance_count = 0;
    team_record_count = 0;
    support_fire_queue.clear();
    for (QN_Util::GameTimer* timer : {&spotting_timer, &region_timer}) {
        timer->start = 0;
        timer->period = 0;
    }
}

GroupIndex scenario::new_group() {
    auto* group = new full_group();
    // The slot is taken before the group joins the chain, so with a full table it can be deleted
    // without unlinking it from anything.
    const int index = TakeSlot(group_table, table_marks.groups, group, "group");
    if (index == kNone) {
        delete group;
        return kNone;
    }
    Append<full_group, &full_group::next_in_battle>(group_list, group);
    group->group_index = index;
    ++group_count;
    return index;
}

std::int32_t scenario::supply_of_side(Side side) {
    if (side < 0 || side >= kPlayerSlots) {
        // A side outside the player slots has no entry in supply_status and counts as normally
        // supplied.
        return kNormalSupply;
    }
    return supply_status[static_cast<std::size_t>(side)];
}

TeamIndex scenario::new_team() {
    auto* made = new team();
    const int index = TakeSlot(team_table, table_marks.teams, made, "team");
    if (index == kNone) {
        delete made;
        return kNone;
    }
    team* previousTail = Append<team, &team::next_in_battle>(team_list, made);
    if (previousTail != nullptr) {
        // The cursor ends on the team before the new one: after teams 0, 1 and 2 are made it
        // stands at 1. The first team of an empty chain leaves it unchanged.
        team_cursor = previousTail;
    }
    made->init(index);
    ++team_count;
    return index;
}

// Makes a soldier or, with isVehicle set, the soldier record that stands for a vehicle. An id
// missing from the tables doesn't stop this: the record is still made, and its unit_class keeps
// the negative row.
SoldierIndex scenario::new_soldier(std::int32_t unitId, bool isVehicle) {
    auto* made = new soldier();
    const int index = TakeSlot(soldier_table, table_marks.soldiers, made, "soldier");
    if (index == kNone) {
        delete made;
        return kNone;
    }
    soldier* previousTail = Append<soldier, &soldier::next_in_battle>(soldier_list, made);
    if (previousTail != nullptr) {
        soldier_cursor = previousTail;
    }
    made->identity.soldier_index = index;
    const RV_GameSystem::UnitDataBase& units = RV_GameSystem::Unit_data_base;
    if (isVehicle) {
        // A vehicle has no row of its own in the unit table, so it takes the values of row 0.
        made->unit_row = units.records[0];
        made->facts.take_profile(units.templates[0]);
        const std::int32_t row = RV_GameSystem::FindVehicleIndex(unitId);
        const RV_GameSystem::VehicleRecord* vehicle =
            row >= 0 ? &RV_GameSystem::Vehicle_data_base.records[static_cast<std::size_t>(row)] : nullptr;
        // A value of 4 gives kind 1 and a value of 3 gives kind 2; an id not found in the vehicle
        // table also ends as kind 2.
        made->kind = vehicle != nullptr && (*vehicle)[team_record::kVehicleKindColumn] > kTrackedKindAbove ? 1 : 2;
        made->facts.unit_class = row;
    } else {
        const std::int32_t row = RV_GameSystem::FindUnitIndex(unitId);
        // For an unknown id, unit_row and the profile keep what the constructor gave them.
        if (row >= 0) {
            made->unit_row = units.records[static_cast<std::size_t>(row)];
            made->facts.take_profile(units.templates[static_cast<std::size_t>(row)]);
        }
        made->facts.unit_class = row;
        made->kind = 0;
        // Unit id 12000 already belongs to side 1; at 11999 the side stays as constructed.
        if (unitId >= kAxisUnitIdsFrom) {
            made->identity.side = kAxis;
        }
    }
    made->facts.unit_id = unitId;
    ++soldier_count;
    return index;
}

// Team records and weapon instances join no chain: the table is what holds them, which is why they
// are freed by walking the slots up to the mark.
TeamRecordIndex scenario::new_team_record() {
    auto* record = new team_record();
    const int index = TakeSlot(team_record_table, table_marks.team_records, record, "team record");
    if (index == kNone) {
        delete record;
        return kNone;
    }
    ++team_record_count;
    return index;
}

WeaponInstanceIndex scenario::new_weapon_instance() {
    auto* instance = new weapon_instance();
    const int index = TakeSlot(weapon_instance_table, table_marks.weapon_instances, instance, "weapon instance");
    if (index == kNone) {
        delete instance;
        return kNone;
    }
    instance->weapon_row = kNone;
    ++weapon_instance_count;
    return index;
}

// Takes one soldier out of everything that points at him before he is deleted. A new holder of
// soldier pointers has to be dealt with here too, or it would be left with a dangling one.
void scenario::remove_soldier(SoldierIndex index) {
    soldier* member = soldier_at(index);
    if (member == nullptr) {
        return;
    }
    // Only an infantryman's carried slots are freed here; a vehicle's are left alone.
    if (!member->is_vehicle()) {
        for (int slot = 0; slot < kCarriedSlots; ++slot) {
            if (member->weapons[static_cast<std::size_t>(slot)] != kNone) {
                free_weapon_instance(member->weapons[static_cast<std::size_t>(slot)]);
            }
        }
    }
    if (team* owner = team_at(member->identity.team_index)) {
        owner->remove_soldier(*member);
        // The numbers follow the chain, so they are set again once the man is off it.
        owner->renumber_members();
    }
    if (full_group* group = group_at(member->identity.group_index)) {
        group->unlink_soldier(*member);
    }
    Unlink<soldier, &soldier::next_in_battle>(soldier_list, member);
    // Most calls may find him off this list; Unlink then changes nothing, and its answer isn't
    // needed.
    Unlink<soldier, &soldier::next_flagged>(flagged_soldiers, member);
    if (soldier_cursor == member) {
        soldier_cursor = nullptr;
    }
    // From here on the index may be given to a new soldier; the table's mark is not lowered.
    soldier_table[static_cast<std::size_t>(index)] = nullptr;
    delete member;
    --soldier_count;
}

void scenario::remove_team(TeamIndex index) {
    team* removed = team_at(index);
    if (removed == nullptr) {
        return;
    }
    // The indices are copied first because remove_soldier deletes the members and changes the
    // chain that would otherwise be walked.
    std::vector<SoldierIndex> members;
    for (const soldier* member = removed->first_soldier; member != nullptr; member = member->next_in_team) {
        members.push_back(member->identity.soldier_index);
    }
    for (const SoldierIndex member : members) {
        remove_soldier(member);
    }
    if (removed->vehicle_record != kNone) {
        free_team_record(removed->vehicle_record);
    }
    // Unlinked here rather than through the group, which keeps its last team: this one is destroyed.
    full_group* group = group_at(removed->group_index);
    // The group's team count drops only if the team was really on its chain.
    if (group != nullptr && Unlink<team, &team::next_in_group>(group->first_team, removed)) {
        --group->team_count;
    }
    Unlink<team, &team::next_in_battle>(team_list, removed);
    if (team_cursor == removed) {
        team_cursor = nullptr;
    }
    team_table[static_cast<std::size_t>(index)] = nullptr;
    delete removed;
    --team_count;
}

void scenario::remove_group(GroupIndex index) {
    full_group* group = group_at(index);
    if (group == nullptr) {
        return;
    }
    // Collected beforehand for the same reason as the soldiers in remove_team: each removal
    // changes the group's chain of teams.
    std::vector<TeamIndex> teams;
    for (const team* member = group->first_team; member != nullptr; member = member->next_in_group) {
        teams.push_back(member->team_index);
    }
    for (const TeamIndex member : teams) {
        remove_team(member);
    }
    Unlink<full_group, &full_group::next_in_battle>(group_list, group);
    group_table[static_cast<std::size_t>(index)] = nullptr;
    delete group;
    --group_count;
}

void scenario::free_team_record(TeamRecordIndex index) {
    if (team_record* record = team_record_at(index)) {
        // Cleared before the delete, so a second call with this index finds an empty slot and does
        // nothing.
        team_record_table[static_cast<std::size_t>(index)] = nullptr;
        delete record;
    }
}

void scenario::free_weapon_instance(WeaponInstanceIndex index) {
    if (weapon_instance* instance = weapon_instance_at(index)) {
        weapon_instance_table[static_cast<std::size_t>(index)] = nullptr;
        delete instance;
    }
}

// Frees the soldiers by their battle chain alone and doesn't take them off their teams or groups.
// It suits the end of a battle, where those go as well; remove_soldier is the one to use while
// they live on.
void scenario::free_soldiers() {
    while (soldier_list != nullptr) {
        soldier* member = soldier_list;
        // Read before the delete, since the link lies inside the soldier.
        soldier_list = member->next_in_battle;
        // The slot is emptied only if it still holds this very soldier: after the tables were
        // cleared, the index may belong to another one.
        if (soldier_at(member->identity.soldier_index) == member) {
            soldier_table[static_cast<std::size_t>(member->identity.soldier_index)] = nullptr;
        }
        delete member;
        --soldier_count;
    }
    soldier_cursor = nullptr;
    flagged_soldiers = nullptr;
}

void scenario::free_teams() {
    while (team_list != nullptr) {
        team* removed = team_list;
        team_list = removed->next_in_battle;
        // As with the soldiers, a slot that now holds a different team is left alone.
        if (team_at(removed->team_index) == removed) {
            team_table[static_cast<std::size_t>(removed->team_index)] = nullptr;
        }
        delete removed;
        --team_count;
    }
    team_cursor = nullptr;
}

// Deletes the group objects only: their teams and soldiers are freed through chains of their own.
void scenario::free_groups() {
    while (group_list != nullptr) {
        full_group* group = group_list;
        group_list = group->next_in_battle;
        if (group_at(group->group_index) == group) {
            group_table[static_cast<std::size_t>(group->group_index)] = nullptr;
        }
        delete group;
        --group_count;
    }
}

void scenario::free_weapon_instances() {
    // The mark is enough as a limit, because no slot at or past it is filled.
    for (int index = 0; index < table_marks.weapon_instances; ++index) {
        free_weapon_instance(index);
    }
    weapon_instance_count = 0;
}

void scenario::free_team_records() {
    for (int index = 0; index < table_marks.team_records; ++index) {
        free_team_record(index);
    }
    team_record_count = 0;
}

// Adds the battle's settings first, then the order of the chains, then the full records from the
// tables. Chains add indices only, so each record's contents go in once, by way of its table. As
// with any such hash, the same fields must go in in the same order wherever two results are
// compared.
void scenario::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (const std::int32_t slot : controller_slots) {
        hasher.AddInt32(slot);
    }
    hasher.AddInt32(debug_cycling.mode);
    for (const float height : eye_heights) {
        hasher.AddFloat(height);
    }
    for (const std::int32_t value : {stream_version, side_count, team_count, group_count, soldier_count,
                                     weapon_instance_count, team_record_count}) {
        hasher.AddInt32(value);
    }
    for (const std::uint8_t flag : {running, started, finished, decided}) {
        hasher.AddUInt32(flag);
    }
    hasher.AddInt32(losing_side);
    hasher.AddUInt32(training_game);
    for (const std::int32_t status : supply_status) {
        hasher.AddInt32(status);
    }
    hasher.AddInt32(weather);
    hasher.AddUInt32(freeze);
    for (const auto& slots : support_counts) {
        for (const std::int32_t count : slots) {
            hasher.AddInt32(count);
        }
    }
    for (const QN_Util::GameTimer& timer : {spotting_timer, region_timer}) {
        hasher.AddInt32(timer.start);
        hasher.AddUInt32(timer.period);
    }
    support_fire_queue.AddToStateHash(hasher);
    for (const QN_Util::String& name : linked_battles) {
        // An empty name adds no bytes: most are, and their 8-bit copy would be made for nothing.
        if (!name.IsEmpty()) {
            const std::string_view text = name.ToChars();
            hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        }
        // Closes each name, even an empty one, so that "ab" followed by an empty name differs from
        // "a" followed by "b".
        hasher.AddInt32(kNone);
    }
    hasher.AddInt32(current_weather_value);
    hasher.AddFloat(setup_store.firing_modifier);
    hasher.AddUInt32(setup_store.default_file_loaded);
    for (std::int32_t side = 0; side < EnemySideTable::kSides; ++side) {
        for (std::int32_t slot = 0; slot < EnemySideTable::kSlots; ++slot) {
            hasher.AddInt32(enemy_sides.Get(side, slot));
        }
    }
    // The side lists the target choice walks, in their order.
    for (const RV_GameSystem::SoldierSideList& list : RV_GameSystem::SideSoldierLists) {
        hasher.AddInt32(list.slot);
        for (const RV_GameSystem::SideListMember* walk = list.first; walk != nullptr; walk = list.Next(*walk)) {
            // The cast is unchecked: it relies on the members of these lists being soldiers.
            hasher.AddInt32(static_cast<const soldier*>(walk)->identity.soldier_index);
        }
        hasher.AddInt32(kNone);
    }
    const auto groupIndex = [](const full_group& group) { return group.group_index; };
    const auto teamIndex = [](const team& member) { return member.team_index; };
    const auto soldierIndex = [](const soldier& member) { return member.identity.soldier_index; };
    HashChain<full_group, &full_group::next_in_battle>(hasher, group_list, groupIndex);
    HashChain<team, &team::next_in_battle>(hasher, team_list, teamIndex);
    // The cursor goes in as an index too, with kNone while it is unset.
    hasher.AddInt32(team_cursor != nullptr ? team_cursor->team_index : kNone);
    HashChain<soldier, &soldier::next_in_battle>(hasher, soldier_list, soldierIndex);
    hasher.AddInt32(soldier_cursor != nullptr ? soldier_cursor->identity.soldier_index : kNone);
    // The groups kept for the next battle, each with its chain of soldiers.
    for (const full_group* group = carry_over_groups; group != nullptr; group = group->next_in_battle) {
        // These groups are hashed in full from their own chain, since the tables below are walked
        // for the current battle.
        group->AddToStateHash(hasher);
        for (const soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
            member->AddToStateHash(hasher);
        }
        hasher.AddInt32(kNone);
    }
    hasher.AddInt32(kNone);
    HashTable(hasher, group_table, table_marks.groups);
    HashTable(hasher, team_table, table_marks.teams);
    HashTable(hasher, soldier_table, table_marks.soldiers);
    HashTable(hasher, team_record_table, table_marks.team_records);
    HashTable(hasher, weapon_instance_table, table_marks.weapon_instances);
    action_timers.AddToStateHash(hasher);
    think_scheduler.AddToStateHash(hasher);
    hasher.AddUInt32(pause_animation_requested);
    medal_state.AddToStateHash(hasher);
}

// Forgets the pointers without deleting anything, so the records must have been freed before or
// still be reachable through a chain. The marks go back with the tables, or hashing would still
// walk the old range.
void clear_battle_tables() {
    group_table.fill(nullptr);
    team_table.fill(nullptr);
    soldier_table.fill(nullptr);
    team_record_table.fill(nullptr);
    weapon_instance_table.fill(nullptr);
    table_marks = TableMarks();
}

void install_scenario(scenario* battle) {
    if (battle != nullptr) {
        // The new reference is taken before the old one is released, so installing the current
        // scenario again can't destroy it in between.
        battle->AddRef();
        battle->owns_tables_ = true;
    }
    scenario* previous = scenario_instance;
    // The previous battle leaves the hash slot and the object maker before the new one is
    // installed there. Passing null ends here, with no battle installed.
    if (previous != nullptr) {
        QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Battle)].Remove(*previous);
        battleObjectMaker.Remove(*previous);
    }
    scenario_instance = battle;
    if (battle != nullptr) {
        QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Battle)].Install(*battle);
        battleObjectMaker.Install(*battle);
    }
    if (previous != nullptr) {
        // If this drops the last reference, the destructor empties the shared team record and
        // weapon tables. Records of the new battle must therefore be made after this call.
        previous->Release();
    }
}

// Searches the carry-over chain and not group_table, so an index found here need not match the
// group in that slot.
full_group* scenario::find_carried_group(GroupIndex index) const {
    for (full_group* group = carry_over_groups; group != nullptr; group = group->next_in_battle) {
        if (group->group_index == index) {
            return group;
        }
    }
    return nullptr;
}

// Goes through the soldiers of each carried group in turn and answers the first one with the
// index, or null.
soldier* scenario::find_carried_soldier(SoldierIndex index) {
    for (full_group* group = carry_over_groups; group != nullptr; group = group->next_in_battle) {
        for (soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
            if (member->identity.soldier_index == index) {
                return member;
            }
        }
    }
    return nullptr;
}

// Takes the first group of the type off the chain and leaves it to the caller. With two groups of
// one type, a second call answers the other; null means none is left.
full_group* take_carried_group(full_group*& head, GroupTypeId typeId) {
    for (full_group** link = &head; *link != nullptr; link = &(*link)->next_in_battle) {
        full_group* group = *link;
        if (group->type_id == typeId) {
            *link = group->next_in_battle;
            // Cut off so that the group doesn't drag the rest of the carried chain into the one it
            // joins next.
            group->next_in_battle = nullptr;
            return group;
        }
    }
    return nullptr;
}

// Deletes the carried groups together with their soldiers. The caller's head pointer is passed by
// value and must not be used afterwards.
void release_carried_groups(full_group* head) {
    // The tail goes first; a group's soldiers are its whole chain, however short a damaged save left it.
    std::vector<full_group*> chain;
    for (full_group* group = head; group != nullptr; group = group->next_in_battle) {
        chain.push_back(group);
    }
    for (auto group = chain.rbegin(); group != chain.rend(); ++group) {
        soldier* member = (*group)->first_soldier;
        while (member != nullptr) {
            // Fetched first, as the link is gone once the soldier is deleted.
            soldier* next = member->next_in_group;
            delete member;
            member = next;
        }
        (*group)->first_soldier = nullptr;
        delete *group;
    }
}

} // namespace battle
