/*
 * Checks that the state digest of the battle records covers the simulation's fields and nothing
 * else, and that building the same battle twice from the same seeds gives the same digest. Tests
 * on a whole battle go through the global record tables, which are filled by BuildBattle and
 * emptied by FreeBattle. The others work on single records: they take a digest, change one field
 * and compare. Two machines can compare digests just when equal states hash alike, so unused
 * slots, padding and view-dependent fields have to stay out. The last tests cover resetting
 * targets and weapons and the slot queries of a vehicle record.
 */
#include "battle/BattleCreation.h"
#include "battle/records/AIGroupOrder.h"
#include "battle/records/AIGroupOrderList.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "gamedata/SoldierNames.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/support/StateHashOf.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <new>

namespace battletest {
namespace {

// Walks the full length of the table, empty slots included, unlike the scenario's own digest,
// which stops at the table's mark.
template <class Table>
void AddTable(QN_Util::StateHasher& hasher, const Table& table) {
    for (const auto* record : table) {
        // Whether the slot is filled is hashed before its record, so a record that moves to
        // another slot changes the result: {A, null} gives true, A, false and {null, A} gives
        // false, true, A.
        hasher.AddBool(record != nullptr);
        if (record != nullptr) {
            record->AddToStateHash(hasher);
        }
    }
}

// One hasher runs through the tables in a fixed order, so two results can be compared only if both
// were made here.
std::uint64_t HashOfTables() {
    QN_Util::StateHasher hasher;
    AddTable(hasher, battle::group_table);
    AddTable(hasher, battle::team_table);
    AddTable(hasher, battle::soldier_table);
    AddTable(hasher, battle::team_record_table);
    AddTable(hasher, battle::weapon_instance_table);
    return hasher.Value();
}

class BattleRecordsHashTest : public BattleTest {
protected:
    // A rifle squad against a tank, named by the seeded generator.
    std::uint64_t BuildBattle() {
        // Both generators and the record of used names live outside the battle, so freeing it does
        // not reset them. All three are set back before the groups are made, or a second build
        // could draw different names and hash differently.
        QN_Util::SeedEngineRand(1944);
        QN_Util::SeedCRand(1944);
        RV_GameSystem::ResetUsedNames();
        NewGroup(0).setup_from_type(1);
        NewGroup(1).setup_from_type(105);
        return HashOfTables();
    }

    // Frees the battle and starts an empty one.
    static void FreeBattle() {
        battle::free_battle();
        // BuildBattle adds its groups to an existing battle, so an empty one has to take the place
        // of the one just freed.
        battle::create_battle_from_task_forces(0, 0);
    }
};

TEST_F(BattleRecordsHashTest, ABattleBuiltTwiceHashesAlikeAndItsNamesAreCountedDraws) {
    const std::uint64_t first = BuildBattle();
    // One draw or two per infantryman; the tank is named after its record. The seeding zeroed the count, whatever
    // tests ran before in this process.
    EXPECT_GE(QN_Util::EngineRandDrawCount, 12 + 5);
    // Copied into a string because the soldier is freed before the comparison below.
    const std::string firstName = battle::soldier_table[0]->name();
    FreeBattle();
    EXPECT_EQ(BuildBattle(), first);
    EXPECT_EQ(battle::soldier_table[0]->name(), firstName);
}

TEST_F(BattleRecordsHashTest, OnlySimulationFieldsMoveTheHash) {
    BuildBattle();
    const std::uint64_t built = HashOfTables();
    battle::soldier& member = *battle::soldier_table[3];
    battle::full_group& group = *battle::group_table[0];

    // These fields are changed together and compared once. They describe what is seen, heard or
    // shown, such as the camera distance and the link of the contact list sorted by it, and must
    // leave the digest as it was.
    member.visible = 1;
    member.shown = 1;
    member.contact_level = 3;
    member.exposed = 1;
    member.engine_sound = 4;
    member.camera_distance = 12.0f;
    member.next_flagged = battle::soldier_table[2];
    group.engaged_status = 3;
    group.exposed_status = 3;
    EXPECT_EQ(HashOfTables(), built);

    // Applies one change, takes the digest while the change is in place, then rebuilds the battle
    // for the next call. Rebuilding frees the old records, so member and group above must not be
    // used after the first call. For the same reason the changes look their record up in the
    // global tables instead of capturing it. The first call works on the battle altered above,
    // which still hashes as built.
    const auto changes = [&](auto change) {
        change();
        const std::uint64_t changed = HashOfTables();
        FreeBattle();
        BuildBattle();
        return changed;
    };
    // Each change is made on a freshly built battle.
    EXPECT_NE(changes([] { battle::soldier_table[3]->spotted = 1; }), built);
    EXPECT_NE(changes([] { battle::soldier_table[3]->orders.morale.state = 2; }), built);
    EXPECT_NE(changes([] { battle::soldier_table[3]->pending_actions[4].flag = 1; }), built);
    EXPECT_NE(changes([] { battle::soldier_table[3]->weapon_position = 5; }), built);
    // The ends of the soldier's runs of bytes and the small fields packed between them.
    EXPECT_NE(changes([] { battle::soldier_table[3]->animation.camera_distance = 1.0f; }), built);
    EXPECT_NE(changes([] { battle::soldier_table[3]->facts.name[27] = 'x'; }), built);
    EXPECT_NE(changes([] { battle::soldier_table[3]->closing_in[2] = 1; }), built);
    EXPECT_NE(changes([] { battle::soldier_table[3]->engagement_flags[1] = 1; }), built);
    EXPECT_NE(changes([] { battle::soldier_table[3]->sequence_requests[9].point.z = 1.0f; }), built);
    EXPECT_NE(changes([] { battle::soldier_table[3]->smoke_timer.period = 7; }), built);
    // From here on the same check runs over a group, a team and a vehicle record, so a table left
    // out of the digest would show up as well.
    EXPECT_NE(changes([] { battle::group_table[0]->waypoint_count = 1; }), built);
    EXPECT_NE(changes([] { battle::group_table[0]->ignores_craters = 1; }), built);
    EXPECT_NE(changes([] { battle::group_table[0]->squared_path_estimate = 1; }), built);
    EXPECT_NE(changes([] { battle::team_table[1]->current_task.side = 1; }), built);
    EXPECT_NE(changes([] { battle::team_record_table[0]->vehicle[100] = 3; }), built);
}

TEST_F(BattleRecordsHashTest, TheDigestWalksATableOnlyToItsMark) {
    BuildBattle();
    const battle::scenario& battle = *battle::scenario_instance;
    const std::uint64_t built = testsupport::StateHashOf(battle);
    // The mark is one past the last slot in use: past is the first slot that must be ignored and
    // past - 1 the last that must be hashed.
    const auto past = static_cast<std::size_t>(battle::table_marks.soldiers);
    // Guards the write below, which would run off the end if the table were full.
    ASSERT_LT(past, battle::soldier_table.size());
    battle::soldier_table[past] = battle::soldier_table[0];
    EXPECT_EQ(testsupport::StateHashOf(battle), built) << "a slot past the mark is never walked";
    // Emptied again so that the table does not list soldier 0 twice when the battle is freed.
    battle::soldier_table[past] = nullptr;
    // Relies on the last slot below the mark being filled, as it is in a battle just built.
    battle::soldier_table[past - 1]->spotted = 1;
    EXPECT_NE(testsupport::StateHashOf(battle), built) << "the last slot below it is";
}

using testsupport::StateHashOf;

// The soldier goes in as runs of bytes: no byte that his fields leave unwritten (padding) may reach the digest, or
// two machines would disagree over what their memory held before.
TEST(BattleRecordsTest, ASoldiersDigestHoldsNoByteHisFieldsLeaveUnwritten) {
    // Builds the same soldier on memory holding a known byte. A byte that construction leaves
    // alone keeps the fill, so it would make the digests for 0x00 and 0xFF differ if it were
    // hashed.
    const auto digestOnMemoryFilledWith = [](std::uint8_t fill) {
        alignas(battle::soldier) std::array<std::uint8_t, sizeof(battle::soldier)> memory;
        memory.fill(fill);
        // Placement new puts the soldier into the prepared buffer, which must have his size and
        // alignment.
        auto* member = new (memory.data()) battle::soldier();
        // A route with entries brings their bytes into the digest too, not just those of the
        // soldier himself.
        member->route.assign(3, battle::RouteEntry{1, 2, 3});
        const std::uint64_t digest = StateHashOf(*member);
        // Nothing else destroys an object made by placement new. The call releases the route's
        // storage and has to come after the digest is taken.
        member->~soldier();
        return digest;
    };
    EXPECT_EQ(digestOnMemoryFilledWith(0x00), digestOnMemoryFilledWith(0xFF));
}

// The legs below the count are walked, those at or past it (never written, never read) are not.
template <class Record>
void ExpectOnlyUsedLegsHashed(Record& record) {
    // With a count of 2, legs 0 and 1 are in use and leg 2 is the first that is not. The count is
    // set before the first digest because it is hashed itself and would otherwise hide what the
    // legs do.
    record.waypoint_count = 2;
    const std::uint64_t counted = StateHashOf(record);
    record.waypoints[1].mode = 2;
    const std::uint64_t used = StateHashOf(record);
    EXPECT_NE(used, counted);
    record.waypoints[2].point.x = 5.0f;
    // The very last leg is changed along with the first unused one, so a walk that runs on to the
    // end of the array is caught too.
    record.waypoints[battle::kWaypointCount - 1].value_b = 1;
    EXPECT_EQ(StateHashOf(record), used);
}

// Groups, teams and soldiers each carry their own legs, so the rule is checked for all three
// record types.
TEST(BattleRecordsTest, OnlyTheLegsInUseAreHashed) {
    battle::full_group group;
    ExpectOnlyUsedLegsHashed(group);
    battle::team member;
    ExpectOnlyUsedLegsHashed(member);
    battle::soldier unit;
    ExpectOnlyUsedLegsHashed(unit);
}

// Slots past the count are compared with a default order by digest. An order that is dropped or
// refused must therefore leave nothing behind in its slot.
TEST(BattleRecordsTest, AnOrderListHashesItsOrdersInUseAndLeavesEveryOtherSlotUnset) {
    const std::uint64_t unset = StateHashOf(battle::AIGroupOrder());
    battle::AIGroupOrderList list;
    // Starts at the list's current count, so the range it checks grows and shrinks with the list.
    const auto expectRestUnset = [&](const char* after) {
        for (int slot = list.count; slot < battle::AIGroupOrderList::kCapacity; ++slot) {
            EXPECT_EQ(StateHashOf(list.orders[static_cast<std::size_t>(slot)]), unset) << after << ", slot " << slot;
        }
    };
    // The first argument says whether to append: false starts the list afresh, true adds to it.
    // These three calls leave orders in slots 0, 1 and 2.
    list.AddPointOrder(false, battle::March, 1, {1.0f, 0.0f, 2.0f});
    list.AddPointOrder(true, battle::Assault, 2, {3.0f, 0.0f, 4.0f});
    list.AddFireAtGroupOrder(true, battle::FireAtGroup, 3, 7);
    expectRestUnset("three appended");
    // This call does not accept the March kind. It must turn it down without having half filled
    // slot 3.
    EXPECT_FALSE(list.AddFireAtGroupOrder(true, battle::March, 4, 7));
    expectRestUnset("a refused kind appended");
    const std::uint64_t three = StateHashOf(list);
    // Slot 2 holds the last of the three orders, so a walk that ends one too early would miss this
    // change.
    list.orders[2].radius = 30;
    EXPECT_NE(StateHashOf(list), three) << "an order in use";
    list.orders[2].radius = battle::kNone;
    EXPECT_FALSE(list.AddAroundTargetOrder(false, battle::March, 5, 0, 10, 90));
    expectRestUnset("a refused kind replacing the list");
    // One order takes the place of the list, so slots that held the earlier orders must read as
    // unset again, not merely lie past the count.
    list.AddPointOrder(false, battle::Caution, 6, {5.0f, 0.0f, 6.0f});
    expectRestUnset("one replacing the list");
    list.Clear();
    expectRestUnset("the list emptied");
}

// Array entries are changed at high indexes, such as wheel 29 and mount 7, so hashing that stops
// short of them fails.
TEST(BattleRecordsTest, EveryVehicleMotionFieldIsHashed) {
    using Change = void (*)(battle::team_record&);
    const battle::team_record plain;
    // Lambdas without captures convert to plain function pointers, which lets them share one list.
    // A new field of the record needs a line here with a value other than its default.
    for (const Change change : std::initializer_list<Change>{
             [](battle::team_record& r) { r.wheels[29].side = 2; },
             [](battle::team_record& r) { r.wheels[29].size = 1.5f; },
             [](battle::team_record& r) { r.wheels[29].angle = 3.0f; },
             [](battle::team_record& r) { r.mounts[7].arc = 90; },
             [](battle::team_record& r) { r.mounts[7].limit = 20; },
             [](battle::team_record& r) { r.mounts[7].centre = 180; },
             [](battle::team_record& r) { r.mounts[7].rate = 10; },
             [](battle::team_record& r) { r.mounts[7].angle = 4.0f; },
             [](battle::team_record& r) { r.mounts[7].wanted_heading = 1.0f; },
             [](battle::team_record& r) { r.mounts[7].heading = 1.0f; },
             [](battle::team_record& r) { r.mounts[7].muzzle_offset.y = 1.0f; },
             [](battle::team_record& r) { r.turret_angle = 5.0f; },
             [](battle::team_record& r) { r.last_turret_step = 1.0f; },
             [](battle::team_record& r) { r.wanted_turret_heading = 1.0f; },
             [](battle::team_record& r) { r.last_hull_turn_step = 0.1f; },
             [](battle::team_record& r) { r.hull_width = 3.0f; },
             [](battle::team_record& r) { r.movement_mode = 3; },
             [](battle::team_record& r) { r.base_speed = 6.0f; },
             [](battle::team_record& r) { r.current_speed = 6.0f; },
             [](battle::team_record& r) { r.model_base = 40; },
             [](battle::team_record& r) { r.model_value = 68; },
             [](battle::team_record& r) { r.hull_mounts[3].angle = 2.0f; },
             [](battle::team_record& r) { r.hull_mounts[3].muzzle_offset.z = 1.0f; },
             [](battle::team_record& r) { r.turret_mounts[3].arc = 45; },
             [](battle::team_record& r) { r.turret_mounts[3].muzzle_offset.x = 1.0f; },
             [](battle::team_record& r) { r.wheel_count = 2; },
             [](battle::team_record& r) { r.sight_distance = 2.5f; },
         }) {
        // Starts from a new record each time, so no change can be covered by the one before.
        battle::team_record changed;
        change(changed);
        EXPECT_NE(StateHashOf(changed), StateHashOf(plain));
    }
    battle::soldier unit;
    const std::uint64_t still = StateHashOf(unit);
    unit.animation.ground_speed = 1.0f;
    const std::uint64_t moving = StateHashOf(unit);
    // Set after the second digest is taken. The last comparison then depends on the step factor
    // alone, not on the ground speed.
    unit.animation.step_factor = 1.0f;
    EXPECT_NE(moving, still);
    EXPECT_NE(StateHashOf(unit), moving);
}

TEST(BattleRecordsTest, EveryRouteSpeedAndPostureFieldIsHashed) {
    using Change = void (*)(battle::soldier&);
    const battle::soldier plain;
    // Adding to the route leaves route_count as it is, so the stored entries have to reach the
    // digest by themselves, not through the count.
    for (const Change change : std::initializer_list<Change>{
             [](battle::soldier& s) { s.route_progress = 0.5f; },
             [](battle::soldier& s) { s.route_length = 7.5f; },
             [](battle::soldier& s) { s.progress_per_step = 0.01f; },
             [](battle::soldier& s) { s.route_direction = -1; },
             [](battle::soldier& s) { s.route_subdivided = 1; },
             [](battle::soldier& s) { s.route_count = 3; },
             [](battle::soldier& s) { s.route_position = 1; },
             [](battle::soldier& s) { s.route.push_back({}); },
             [](battle::soldier& s) { s.animation.speed_factor = 0.5f; },
             [](battle::soldier& s) { s.animation.speed_ceiling = 0.5f; },
             [](battle::soldier& s) { s.animation.previous_posture = 2; },
             [](battle::soldier& s) { s.animation.pending_posture = 1; },
             [](battle::soldier& s) { s.animation_code = 53; },
             [](battle::soldier& s) { s.move_mode = 2; },
             [](battle::soldier& s) { s.next_point.x = 1.0f; },
             [](battle::soldier& s) { s.building = 4; },
             [](battle::soldier& s) { s.firing = 1; },
         }) {
        battle::soldier changed;
        change(changed);
        EXPECT_NE(StateHashOf(changed), StateHashOf(plain));
    }
    battle::soldier routed;
    routed.route = {{1, 2, 3}, {}};
    const std::uint64_t first = StateHashOf(routed);
    // The number of entries stays at two, so this shows that their contents are hashed and not
    // just how many there are.
    routed.route[0].direction = 4;
    EXPECT_NE(StateHashOf(routed), first);
}

// Clear must save the soldier's id before it wipes it: 14 moves to previous_target while the
// target ids and cells become -1. The slot and the last distance survive.
TEST(BattleRecordsTest, ClearingATargetKeepsItAsThePreviousOne) {
    battle::TargetRecord target;
    target.slot = 2;
    target.target_soldier = 14;
    target.target_vehicle = 3;
    target.target_team = 4;
    target.target_group = 5;
    target.target_side = 1;
    target.target_cell_x = 100;
    target.target_cell_z = 120;
    target.distance = 80;
    target.engaged = 1;
    target.Clear();
    EXPECT_EQ(target.previous_target, 14);
    for (const std::int32_t id : {target.target_soldier, target.target_vehicle, target.target_team, target.target_group,
                                  target.target_side, target.target_cell_x, target.target_cell_z}) {
        EXPECT_EQ(id, -1);
    }
    EXPECT_EQ(target.engaged, 0);
    EXPECT_EQ(target.slot, 2);
    EXPECT_EQ(target.distance, 80);
}

TEST(BattleRecordsTest, AResetWeaponKeepsOnlyItsOwnersFlagBits) {
    battle::weapon_instance weapon;
    weapon.weapon_row = 4;
    // 0xA0 stands for bits that belong to the owner. They are mixed with two of the weapon's own
    // flags, and a reset must drop those two and leave 0xA0.
    weapon.flags = 0xA0 | battle::weapon_instance::kLoaded | battle::weapon_instance::kOutOfUse;
    weapon.loaded_rounds = 8;
    weapon.low_mark = 1;
    weapon.reset(17);
    EXPECT_EQ(weapon.index, 17);
    EXPECT_EQ(weapon.weapon_row, -1);
    EXPECT_EQ(weapon.flags, 0xA0);
    EXPECT_EQ(weapon.loaded_rounds, 0);
    EXPECT_EQ(weapon.low_mark, 0);
}

// Valid list numbers are 0 and 1. Outside them the queries must answer false or -1 rather than
// work out a column from the bad number.
TEST(BattleRecordsTest, SlotQueriesOfAVehicleRecordAnswerNoneOutsideItsTwoLists) {
    battle::team_record record;
    EXPECT_STREQ(record.name.data(), "Unknown");
    record.vehicle[battle::team_record::mount_weapon_column(1, 2)] = 7;
    // Stock is entered under the last index 3 alone, so asking for index 2 of the same slot must
    // find nothing.
    record.vehicle[battle::team_record::mount_stock_column(1, 2, 3)] = 4;
    EXPECT_TRUE(record.slot_in_use(1, 2));
    EXPECT_EQ(record.slot_weapon(1, 2), 7);
    EXPECT_TRUE(record.slot_has_ammunition(1, 2, 3));
    EXPECT_FALSE(record.slot_has_ammunition(1, 2, 2));
    // The nearest numbers on either side of the valid range.
    for (const int list : {-1, 2}) {
        EXPECT_FALSE(record.slot_in_use(list, 2));
        EXPECT_EQ(record.slot_weapon(list, 2), -1);
        EXPECT_FALSE(record.slot_has_ammunition(list, 2, 3));
        EXPECT_FALSE(record.slot_weapon_flag(list, 2));
    }
    EXPECT_FALSE(record.slot_in_use(1, 4));
}

} // namespace
} // namespace battletest
