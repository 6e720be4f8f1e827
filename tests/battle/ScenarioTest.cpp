/*
 * Checks the battle state in scenario and its five tables: how slots are filled, reused and
 * emptied, what a removal takes along, what the stream form and the state hash cover, and in which
 * order a battle is created and freed. Much of that state is global (scenario_instance, the
 * tables, the flags in shell), so ScenarioTest frees the battle in its destructor and the hash
 * test undoes each change it makes. Expected indices follow from creation order, since a new
 * object takes the lowest free slot. LogLines and Neighbours install themselves for their lifetime
 * to record what the battle code reports or calls.
 */
#include "battle/records/Scenario.h"

#include "battle/BattleCreation.h"
#include "battle/records/BattleLog.h"
#include "battle/records/BattleNeighbours.h"
#include "battle/records/FullGroup.h"
#include "battle/records/SetupStore.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/CombatGrids.h"
#include "gamedata/SoldierSideList.h"
#include "gamedata/TypeTables.h"
#include "shell/base/SharedState.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "util/ObjectStream.h"
#include "util/RandomDraws.h"
#include "world/EnvironmentSystem.h"

#include "tests/battle/records/support/LoadedBattle.h"
#include "tests/battle/support/OpenBattlefield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace battletest {
namespace {

using namespace battle;

// Collects the battle's log lines while it is in scope. The constructor installs the object in
// battleLogSink and the destructor removes it, so a line logged before or after that span is not
// counted.
class LogLines : public QN_Util::DebugLogSink {
public:
    LogLines() { battleLogSink.Install(*this); }
    ~LogLines() override { battleLogSink.Remove(*this); }
    void DebugLogLine(const QN_Util::String& line) override { lines.emplace_back(line.ToChars()); }
    std::vector<std::string> lines;
};

// One of the five tables as the battle state makes and removes its objects.
struct TableKind {
    // Also matched against the log: the message for a full table must contain "the group table is
    // full" and so on, so these names have to agree with the battle's own wording.
    const char* name;
    int capacity;
    // Answers the index of the new object, or -1 when the table has no free slot.
    std::function<int(scenario&)> make;
    std::function<void(scenario&, int)> remove;
    // Asks the table's global accessor about one index, so it can find an object in a slot
    // whatever the battle's counts say.
    std::function<bool(int)> filled;
};

// The list is built once, on first use, and shared by the tests. Its lambdas capture nothing and
// are handed the battle at each call, so the list stays valid when one battle is freed and another
// created.
const std::vector<TableKind>& TableKinds() {
    static const std::vector<TableKind> kinds = {
        {"group", kMaxGroups, [](scenario& s) { return s.new_group(); }, [](scenario& s, int i) { s.remove_group(i); },
         [](int i) { return group_at(i) != nullptr; }},
        {"team", kMaxTeams, [](scenario& s) { return s.new_team(); }, [](scenario& s, int i) { s.remove_team(i); },
         [](int i) { return team_at(i) != nullptr; }},
        {"soldier", kMaxSoldiers, [](scenario& s) { return s.new_soldier(kRifleman, false); },
         [](scenario& s, int i) { s.remove_soldier(i); }, [](int i) { return soldier_at(i) != nullptr; }},
        {"team record", kMaxTeamRecords, [](scenario& s) { return s.new_team_record(); },
         [](scenario& s, int i) { s.free_team_record(i); }, [](int i) { return team_record_at(i) != nullptr; }},
        {"weapon instance", kMaxWeaponInstances, [](scenario& s) { return s.new_weapon_instance(); },
         [](scenario& s, int i) { s.free_weapon_instance(i); }, [](int i) { return weapon_instance_at(i) != nullptr; }},
    };
    return kinds;
}

// A battle the test creates is freed as the game frees it.
class ScenarioTest : public LoadedBattleTest {
protected:
    // Some tests have already freed the battle when this runs, so it relies on free_battle
    // accepting a call with no battle left. It runs before the base fixture's destructor.
    ~ScenarioTest() override { free_battle(); }
};

TEST_F(ScenarioTest, ANewBattleStartsEmptyWithTheSetUpValues) {
    create_battle_from_task_forces(0, 0);
    // Taken after the creation, which puts a new object in scenario_instance. A reference taken
    // earlier would name the battle before.
    const scenario& battle = Battle();
    for (const std::int32_t count : {battle.group_count, battle.team_count, battle.soldier_count,
                                     battle.team_record_count, battle.weapon_instance_count}) {
        EXPECT_EQ(count, 0);
    }
    // A count can read 0 while an object still sits in its table, so the slots themselves are
    // looked at too. The assertion ends the test at the first filled one instead of reporting
    // hundreds.
    for (const TableKind& kind : TableKinds()) {
        for (int index = 0; index < kind.capacity; ++index) {
            ASSERT_FALSE(kind.filled(index)) << kind.name << " " << index;
        }
    }
    EXPECT_EQ(battle.side_count, 2);
    EXPECT_EQ(battle.controller_slots, (std::array<std::int32_t, 3>{-2, -2, 0}));
    EXPECT_EQ(battle.eye_heights, (std::array<float, 4>{0.67f, 1.5f, 2.0f, 3.0f}));
    EXPECT_TRUE(shell::BattleCreated);
    EXPECT_EQ(battleObjectMaker.Get(), scenario_instance);
}

// Indices serve as links between objects, so their order has to be predictable. With 0, 1 and 2
// taken and 1 freed, the next object gets 1, and the one after it gets 3.
TEST_F(ScenarioTest, AFreedSlotIsTakenAgainBeforeAnyHigherOne) {
    for (const TableKind& kind : TableKinds()) {
        EXPECT_EQ(kind.make(Battle()), 0) << kind.name;
        EXPECT_EQ(kind.make(Battle()), 1) << kind.name;
        EXPECT_EQ(kind.make(Battle()), 2) << kind.name;
        kind.remove(Battle(), 1);
        EXPECT_FALSE(kind.filled(1)) << kind.name;
        EXPECT_EQ(kind.make(Battle()), 1) << kind.name;
        EXPECT_EQ(kind.make(Battle()), 3) << kind.name;
    }
    // Slots 0 to 3 are filled at the end, so the mark reads 4, one past the highest slot taken. It
    // is no count of creations: five objects were made in each table.
    EXPECT_EQ(table_marks.groups, 4);
    EXPECT_EQ(table_marks.weapon_instances, 4);
}

TEST_F(ScenarioTest, AFullTableAnswersMinusOneAndSaysSo) {
    for (const TableKind& kind : TableKinds()) {
        // Asserting each index, not just the number made, shows that an empty table fills from 0
        // upwards without gaps.
        for (int index = 0; index < kind.capacity; ++index) {
            ASSERT_EQ(kind.make(Battle()), index) << kind.name;
        }
        // Installed after the filling, so the single line expected below can come from nothing but
        // the creation that fails. It is removed at the end of the pass, and the next table starts
        // with an empty log.
        const LogLines log;
        EXPECT_EQ(kind.make(Battle()), -1) << kind.name;
        ASSERT_EQ(log.lines.size(), 1u) << kind.name;
        EXPECT_NE(log.lines[0].find(std::string("the ") + kind.name + " table is full"), std::string::npos)
            << log.lines[0];
    }
    // The refused creation must not have raised the counts past the capacity.
    EXPECT_EQ(Battle().group_count, kMaxGroups);
    EXPECT_EQ(Battle().soldier_count, kMaxSoldiers);
    EXPECT_EQ(Battle().weapon_instance_count, kMaxWeaponInstances);
}

// Squads of twelve are added until setup_from_type reports that it could not finish one. For a
// table of 280 soldiers, 23 squads would take 276, and the 24th would get the last 4 and answer
// false.
TEST_F(ScenarioTest, GroupsOfTheDataSetFillTheTablesAndTheLastOneStopsShort) {
    bool complete = true;
    int groups = 0;
    while (complete) {
        const GroupIndex index = Battle().new_group();
        ASSERT_NE(index, kNone);
        complete = group_at(index)->setup_from_type(kRifleSquad);
        ++groups;
    }
    // The squad cut short is counted as well, hence the one added to the division.
    EXPECT_EQ(groups, kMaxSoldiers / 12 + 1);
    EXPECT_EQ(Battle().soldier_count, kMaxSoldiers);
    // Each squad brings one team, and the unfinished squad has its team too.
    EXPECT_EQ(Battle().team_count, groups);
    const std::uint64_t hash = QN_Util::ComputeStateHash();
    // Removing the last group must take along the soldiers it did get, which is the remainder of
    // the division by 12. What stays is a whole number of squads.
    Battle().remove_group(groups - 1);
    EXPECT_NE(QN_Util::ComputeStateHash(), hash);
    EXPECT_EQ(Battle().soldier_count, kMaxSoldiers - kMaxSoldiers % 12);
}

TEST_F(ScenarioTest, AVehicleRecordTakesTheSupplyTheBattleGaveItsSide) {
    Battle().supply_status = {0, 2};
    // On the same draws, the side with the better supply loads more rounds: side 0 (1000), side 2 (900), side 1 (600).
    std::array<std::int32_t, 3> loaded{};
    for (const battle::Side side : {0, 1, 2}) {
        team* vehicleTeam = team_at(Battle().new_team());
        ASSERT_NE(vehicleTeam, nullptr);
        // The side has to be set before setup_vehicle_record, because loading looks up the supply
        // by the team's side.
        vehicleTeam->side = side;
        // The same seed for each side gives each vehicle the same draws, so a difference in the
        // totals can come only from the supply.
        QN_Util::SeedCRand(1944);
        ASSERT_TRUE(vehicleTeam->setup_vehicle_record(kSherman));
        for (std::int32_t list = 0; list < team_record::kSlotLists; ++list) {
            for (std::int32_t mount = 0; mount < team_record::kMounts; ++mount) {
                for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
                    // mount_stock_column turns slot list, mount and ammunition kind into one
                    // column of the vehicle record. Summing over all three makes the comparison
                    // independent of how the rounds are spread over the mounts.
                    loaded[static_cast<std::size_t>(side)] +=
                        vehicleTeam->vehicle_team_record
                            ->vehicle[static_cast<std::size_t>(team_record::mount_stock_column(list, mount, kind))];
                }
            }
        }
    }
    EXPECT_GT(loaded[0], loaded[2]);
    EXPECT_GT(loaded[2], loaded[1]);
    // The worst supplied side must still load something. Without this check, a side 1 left with no
    // rounds at all would satisfy the two comparisons above.
    EXPECT_GT(loaded[1], 0);
}

// A foot soldier and a vehicle take different routes through new_soldier: the vehicle flag decides
// which row of the unit table is used. The side comes from the unit, as the 1 for kSchuetze shows,
// while the vehicles here start with kNone.
TEST_F(ScenarioTest, ASoldierTakesHisRowAndKindFromTheTables) {
    struct Case {
        std::int32_t unitId;
        bool vehicle;
        std::int32_t kind;
        Side side;
    };
    const Case cases[] = {
        {kRifleman, false, 0, kNone}, {kSchuetze, false, 0, 1},  {kSherman, true, 2, kNone},
        {kHalfTrack, true, 1, kNone}, {kPanzer, true, 2, kNone}, {kPak, true, 1, kNone},
    };
    for (const Case& c : cases) {
        const SoldierIndex index = Battle().new_soldier(c.unitId, c.vehicle);
        const soldier* made = soldier_at(index);
        ASSERT_NE(made, nullptr) << c.unitId;
        EXPECT_EQ(made->identity.soldier_index, index);
        EXPECT_EQ(made->kind, c.kind) << c.unitId;
        EXPECT_EQ(made->identity.side, c.side) << c.unitId;
        EXPECT_EQ(made->facts.unit_id, c.unitId);
        // Vehicles share row 0 of the unit table, and a man on foot takes the row of his unit
        // class.
        const RV_GameSystem::UnitRecord& row =
            RV_GameSystem::Unit_data_base.records[c.vehicle ? 0u : static_cast<std::size_t>(made->facts.unit_class)];
        EXPECT_EQ(made->unit_row.slots, row.slots) << c.unitId;
    }
    EXPECT_EQ(Battle().soldier_count, 6);
    EXPECT_EQ(Battle().soldier_list, soldier_at(0));
    // Six soldiers fill slots 0 to 5. The cursor is the walk to the end of the list, which stops
    // at soldier 4 so that soldier 5 can be linked behind it.
    EXPECT_EQ(Battle().soldier_cursor, soldier_at(4)) << "left on the tail before the last one";
}

// Group 0 with team 0 (three riflemen, each with two weapon instances, and a team record) and team 1 (one more).
class RemovalTest : public LoadedBattleTest {
protected:
    // Creation order fixes the numbers the tests use: soldiers 0, 1 and 2 are in team 0 and
    // soldier 3 in team 1. Soldier s holds weapon instances 2s and 2s + 1, so soldier 1 has 2 and
    // 3, and soldier 3 has 6 and 7.
    RemovalTest() {
        group_ = Battle().new_group();
        for (int t = 0; t < 2; ++t) {
            const TeamIndex index = Battle().new_team();
            // The team joins the group while it is still empty, so it is add_soldier that has to
            // put each man into the group's chain and count as well as the team's.
            group_at(group_)->add_team(index);
            for (int k = 0; k < (t == 0 ? 3 : 1); ++k) {
                const SoldierIndex s = Battle().new_soldier(kRifleman, false);
                team_at(index)->add_soldier(s);
                soldier_at(s)->weapons[0] = Battle().new_weapon_instance();
                soldier_at(s)->weapons[2] = Battle().new_weapon_instance();
            }
        }
        team_at(0)->vehicle_record = Battle().new_team_record();
    }

    GroupIndex group_ = kNone;
};

TEST_F(RemovalTest, RemovingATeamTakesItsSoldiersRecordAndWeaponsAndLeavesNoLinkToThem) {
    // Instances 0 to 5 belong to the three men of team 0 and must go with them; 6 belongs to
    // soldier 3 and must stay. The group itself also stays, with team 1 and soldier 3 moved up to
    // the head of its chains.
    Battle().remove_team(0);
    EXPECT_EQ(Battle().soldier_count, 1);
    EXPECT_EQ(Battle().team_count, 1);
    EXPECT_EQ(Battle().group_count, 1);
    EXPECT_EQ(team_record_at(0), nullptr);
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(weapon_instance_at(index), nullptr) << index;
    }
    EXPECT_NE(weapon_instance_at(6), nullptr);
    const full_group* group = group_at(group_);
    EXPECT_EQ(group->first_team, team_at(1));
    // Team 1 is now both first and last. A next pointer that is not null here would lead to an
    // object already removed.
    EXPECT_EQ(group->first_team->next_in_group, nullptr);
    EXPECT_EQ(group->first_soldier, soldier_at(3));
    EXPECT_EQ(group->first_soldier->next_in_group, nullptr);
    EXPECT_EQ(group->team_count, 1);
    EXPECT_EQ(group->soldier_count, 1);
    EXPECT_EQ(Battle().soldier_list, soldier_at(3));
    EXPECT_EQ(Battle().team_list, team_at(1));

    // Removing the group takes its remaining team and soldier along, so the caller does not empty
    // it first.
    Battle().remove_group(group_);
    EXPECT_EQ(Battle().group_count, 0);
    EXPECT_EQ(Battle().team_count, 0);
    EXPECT_EQ(Battle().soldier_count, 0);
    EXPECT_EQ(Battle().group_list, nullptr);
}

TEST_F(RemovalTest, RemovingASoldierInTheMiddleKeepsTheChainsWhole) {
    // Soldier 1 is made the head of the flagged chain, so his removal has to unlink him there as
    // well as from the team and the group.
    Battle().flagged_soldiers = soldier_at(1);
    Battle().remove_soldier(1);
    // A second removal of the same index finds an empty slot and changes nothing: the count goes
    // from 4 to 3, not to 2.
    Battle().remove_soldier(1);
    EXPECT_EQ(Battle().soldier_count, 3);
    EXPECT_EQ(Battle().flagged_soldiers, nullptr);
    const full_group* group = group_at(group_);
    // The chain is walked from its head, because a count alone would not show a broken or looping
    // link.
    std::vector<SoldierIndex> chain;
    for (const soldier* s = group->first_soldier; s != nullptr; s = s->next_in_group) {
        chain.push_back(s->identity.soldier_index);
    }
    EXPECT_EQ(chain, (std::vector<SoldierIndex>{0, 2, 3}));
    EXPECT_EQ(team_at(0)->first_soldier->next_in_team, soldier_at(2));
    EXPECT_EQ(team_at(0)->member_count, 2);
    // The member array is closed up: soldier 2 moves from entry 2 to entry 1, so the entries in
    // use stay at the front.
    EXPECT_EQ(team_at(0)->members[1], 2) << "no member entry names the soldier gone";
    EXPECT_EQ(group->soldier_count, 3);
    EXPECT_EQ(weapon_instance_at(2), nullptr);
    EXPECT_EQ(weapon_instance_at(3), nullptr);
}

TEST_F(ScenarioTest, TheCarryOverChainIsSearchedTakenFromAndReleasedToItsEnd) {
    // The arguments are the group's index, the number that take_carried_group looks for, the count
    // of soldiers and the first soldier's index. This group therefore holds soldiers 40 and 41,
    // which is why 41 is found below and 42 is not.
    full_group* first = CarriedGroup(4, 11, 2, 40);
    first->next_in_battle = CarriedGroup(9, 12, 1, 90);
    first->next_in_battle->next_in_battle = CarriedGroup(5, 12, 0, 0);
    Battle().carry_over_groups = first;

    EXPECT_EQ(Battle().find_carried_group(9), first->next_in_battle);
    EXPECT_EQ(Battle().find_carried_group(7), nullptr);
    ASSERT_NE(Battle().find_carried_soldier(41), nullptr);
    EXPECT_EQ(Battle().find_carried_soldier(41)->identity.soldier_index, 41);
    EXPECT_EQ(Battle().find_carried_soldier(42), nullptr);

    // Groups 9 and 5 both carry the number 12, and the first in the chain is taken. Its next link
    // is cleared and group 5 moves up behind group 4, so releasing the taken group cannot release
    // the rest of the chain.
    full_group* taken = take_carried_group(Battle().carry_over_groups, 12);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->group_index, 9);
    EXPECT_EQ(taken->next_in_battle, nullptr);
    EXPECT_EQ(first->next_in_battle->group_index, 5);
    EXPECT_EQ(take_carried_group(Battle().carry_over_groups, 13), nullptr);
    // A group taken out is no longer reached from the battle, so whoever took it has to release
    // it. A null chain is accepted.
    release_carried_groups(taken);
    release_carried_groups(nullptr);
    // The rest goes with the battle; chains shorter than the groups' strength end where they end.
}

TEST_F(ScenarioTest, TheStreamFormIsAVersionOfZeroAndTheGroupCount) {
    // Neither the record nor the weapon instance appears in the stream. They are here for the end
    // of the test, which checks that dropping the scenarios it read leaves these two in their
    // tables.
    const TeamRecordIndex record = Battle().new_team_record();
    const WeaponInstanceIndex weapon = Battle().new_weapon_instance();
    Battle().new_group();
    Battle().new_group();
    QN_Util::ObjectStream out;
    out.AddObject(scenario_instance);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(out.Serialize(bytes));
    const std::string expected = datakit::ObjectStreamWriter().Record("scenario", "").Int(0).Int(2).Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(scenario_instance->GetSerializedSize(), static_cast<int>(expected.size()));

    struct Case {
        std::string bytes;
        bool read;
    };
    // The version is taken as it comes, but the group count must lie within 0 to 280: 280 is read,
    // while 281, -2 and a stream that ends before the count are refused.
    const Case cases[] = {
        {datakit::ObjectStreamWriter().Record("scenario", "").Int(3).Int(280).Bytes(), true},
        {datakit::ObjectStreamWriter().Record("scenario", "").Int(3).Int(281).Bytes(), false},
        {datakit::ObjectStreamWriter().Record("scenario", "").Int(3).Int(-2).Bytes(), false},
        {datakit::ObjectStreamWriter().Record("scenario", "").Int(3).Bytes(), false},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the scenario read from it is gone before the tables are
        // checked at the end.
        QN_Util::ObjectStream in;
        const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        ASSERT_EQ(in.Parse(view), c.read) << c.bytes.size();
        if (c.read) {
            const auto* read = dynamic_cast<const scenario*>(in.GetObject(0));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->stream_version, 3);
            EXPECT_EQ(read->group_count, 280);
        }
    }
    EXPECT_NE(team_record_at(record), nullptr) << "a battle state read and dropped frees nothing of the battle's";
    EXPECT_NE(weapon_instance_at(weapon), nullptr);
}

// Two groups, a team, a vehicle and two riflemen, with a hole left in the soldier table.
void BuildFixtureBattle() {
    scenario& battle = *scenario_instance;
    const GroupIndex group = battle.new_group();
    battle.new_group();
    battle.new_team();
    battle.new_soldier(kSherman, true);
    const SoldierIndex gone = battle.new_soldier(kRifleman, false);
    battle.new_soldier(kSchuetze, false);
    battle.remove_soldier(gone);
    battle.new_team_record();
    battle.new_weapon_instance();
    // Sets group 0 apart from group 1, so that swapping the two changes what the table holds.
    group_at(group)->type_id = 7;
}

TEST_F(ScenarioTest, OneBattleBuiltTwiceHashesAlikeAndEverySlotCounts) {
    create_battle_from_task_forces(0, 0);
    const std::uint64_t empty = QN_Util::ComputeStateHash();
    BuildFixtureBattle();
    const std::uint64_t first = QN_Util::ComputeStateHash();
    EXPECT_NE(first, empty);

    // Where the last battle left its passes' timers is no part of the next.
    scenario_instance->spotting_timer = QN_Util::GameTimer(500);
    scenario_instance->spotting_timer.start = 4235;
    scenario_instance->region_timer.period = 9300;
    // Creation must start from fresh values. If the timers set above survived it, the same fixture
    // would give another hash.
    create_battle_from_task_forces(0, 0);
    BuildFixtureBattle();
    EXPECT_EQ(QN_Util::ComputeStateHash(), first);

    // The same two groups remain, only in each other's slots, so the hash must take in the
    // position as well as the contents.
    std::swap(group_table[0], group_table[1]);
    EXPECT_NE(QN_Util::ComputeStateHash(), first) << "a group in another slot";
    std::swap(group_table[0], group_table[1]);
    // A change and its way back. The undo has to restore the starting value exactly, since each
    // later entry is compared with the same first hash.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    // The entries reach beyond the scenario object: the weather value, the set-up store and the
    // side lists are globals that the hash covers too. Undoing them also keeps them from leaking
    // into later tests.
    const Change changes[] = {
        {"weather", [] { scenario_instance->weather = 3; }, [] { scenario_instance->weather = 0; }},
        {"a linked battle", [] { scenario_instance->linked_battles[4] = "next"; },
         [] { scenario_instance->linked_battles[4] = ""; }},
        {"the spotting timer", [] { scenario_instance->spotting_timer.period = 500; },
         [] { scenario_instance->spotting_timer.period = 0; }},
        {"the region timer", [] { scenario_instance->region_timer.start = 35; },
         [] { scenario_instance->region_timer.start = 0; }},
        {"a carried group", [] { scenario_instance->carry_over_groups = group_at(1); },
         [] { scenario_instance->carry_over_groups = nullptr; }},
        {"the weather's sight cost", [] { ++current_weather_value; }, [] { --current_weather_value; }},
        {"the firing modifier", [] { setup_store.firing_modifier += 2.0f; },
         [] { setup_store.firing_modifier -= 2.0f; }},
        {"the enemy table", [] { scenario_instance->enemy_sides.Set(0, 1, 2); },
         [] { scenario_instance->enemy_sides.Set(0, 1, 0); }},
        {"a side list", [] { RV_GameSystem::SideSoldierLists[1].Append(*soldier_at(0)); },
         [] { RV_GameSystem::SideSoldierLists[1].Remove(*soldier_at(0)); }},
    };
    // The hash is taken again after the undo, so a change that did not go back is reported under
    // its own name and cannot make the next entry pass by accident.
    for (const Change& change : changes) {
        change.make();
        EXPECT_NE(QN_Util::ComputeStateHash(), first) << change.what;
        change.undo();
        EXPECT_EQ(QN_Util::ComputeStateHash(), first) << change.what;
    }
    // The contact markers are this machine's order of what it sees.
    scenario_instance->flagged_soldiers = soldier_at(0);
    EXPECT_EQ(QN_Util::ComputeStateHash(), first) << "a flagged soldier";
    scenario_instance->flagged_soldiers = nullptr;
}

// Records the calls the battle's creation and free make around it, each after what became of the battle's grids since
// the call before: "no grid", or "grid n" for grids of n x n cells.
class Neighbours : public battle::NothingAround {
public:
    // The grid state at the start is the baseline: grids that already exist give no entry until
    // they change.
    Neighbours() : grid_(GridState()) { battleNeighbours.Install(*this); }
    ~Neighbours() override { battleNeighbours.Remove(*this); }

    bool setup_battle(scenario& /*battle*/, std::int32_t argument) override {
        Note("setup " + std::to_string(argument));
        // A false answer makes the creation take back what it has built so far.
        return !refuseSetup;
    }
    bool setup_world_only(scenario& /*battle*/, std::int32_t argument) override {
        Note("world only " + std::to_string(argument));
        return !refuseSetup;
    }
    void create_cover_map() override { Note("+cover"); }
    void free_cover_map() override { Note("-cover"); }
    void free_weather_globe() override { Note("-weather"); }
    void create_debris_pool() override { Note("+debris"); }
    void free_debris_pool() override { Note("-debris"); }
    void create_flag_pool() override { Note("+flags"); }
    void free_flag_pool() override { Note("-flags"); }
    void create_shell_holes() override { Note("+holes"); }
    void free_shell_holes() override { Note("-holes"); }
    void reset_camera_controller() override { Note("camera"); }
    void set_camera_free_mode() override { Note("free camera"); }
    // Tells whether the battle still existed when the opponent was let go. The order matters, and
    // a plain entry would not show it.
    void release_opponent() override { Note(scenario_instance != nullptr ? "opponent" : "opponent without battle"); }

    // The calls so far, ending with what became of the grids since the last.
    std::vector<std::string> Take() {
        // The empty call adds no entry of its own but records a grid change that no later call
        // would have brought to light. Handing the list over also empties it for the next round.
        Note("");
        return std::exchange(calls_, {});
    }

    // The set-up refuses, as without a world.
    bool refuseSetup = false;

private:
    static std::string GridState() {
        // Grids that are not there and grids that are there but not built both count as "no grid".
        const combat::CombatGrids* grids = combat::battleGrids.Get();
        return grids != nullptr && grids->Exists() ? "grid " + std::to_string(grids->cells.cols) : "no grid";
    }
    void Note(const std::string& call) {
        // Grids are looked at only when a call arrives, so a change is entered just before the
        // call that follows it. Grids made and dropped between two calls would go unseen.
        if (std::string now = GridState(); now != grid_) {
            grid_ = now;
            calls_.push_back(std::move(now));
        }
        if (!call.empty()) {
            calls_.push_back(call);
        }
    }

    std::string grid_;
    std::vector<std::string> calls_;
};

// A loaded world of 16 x 16 cells, and the program's grids made on a map of 8 x 8 cells by the battle before.
class CreationTest : public ScenarioTest {
protected:
    CreationTest() {
        EnvironmentInitParams params;
        // The tests need the world only for its terrain, whose 16 x 16 cells give the battle's
        // grids their size.
        params.createSky = false;
        EXPECT_TRUE(InitEnvironmentSystem(params));
        EnvironmentSystemInfo world;
        GetEnvironmentSystem(&world);
        world.terrainLogic->Allocate(16, 16, {0.0f, 0.0f, 0.0f});
    }
    ~CreationTest() override {
        // The battle goes before the engine's world is shut down, since its models sit in that
        // world. The base destructor's own free_battle then finds nothing left to do.
        free_battle();
        ShutdownEnvironmentSystem();
    }

    // As a member it is built before the constructor's body runs and goes after the destructor's
    // body. Its size of 8 differs from the world's 16, so old and new grids can be told apart.
    OpenBattlefield before_{8};
};

TEST_F(CreationTest, CreationAndFreeRunTheirStepsInOrder) {
    Neighbours around;
    scenario* previous = scenario_instance;
    // The second argument reaches the set-up, as "setup 4" shows; the 9 appears in none of the
    // recorded calls. The pools are freed before they are made again, but the opponent and the
    // weather globe are left alone: those two go only with free_battle.
    create_battle_from_task_forces(9, 4);
    EXPECT_NE(scenario_instance, previous);
    // The grids of the battle before go first; the set-up finds the grids of the world.
    EXPECT_EQ(around.Take(), (std::vector<std::string>{"no grid", "-cover", "+cover", "-debris", "-flags", "+debris",
                                                       "+flags", "-holes", "+holes", "grid 16", "setup 4", "camera"}));
    EXPECT_TRUE(shell::BattleCreated);

    // Gives the free something to clear from the group table, which is checked below.
    Battle().new_group();
    free_battle();
    EXPECT_EQ(around.Take(),
              (std::vector<std::string>{"opponent", "no grid", "-cover", "-weather", "-debris", "-flags", "-holes"}));
    EXPECT_EQ(scenario_instance, nullptr);
    EXPECT_FALSE(shell::BattleCreated);
    EXPECT_EQ(group_at(0), nullptr);
    EXPECT_EQ(battleObjectMaker.Get(), nullptr);

    // The world-only creation builds grids but no cover map, pools or shell holes, and it ends by
    // setting the camera free.
    create_battle_from_scenario(0, 2);
    EXPECT_EQ(around.Take(), (std::vector<std::string>{"grid 16", "world only 2", "camera", "free camera"}));
    EXPECT_FALSE(shell::BattleCreated) << "the world-only battle leaves the loaded flag as it was";
}

// A battle whose set-up refuses frees what its creation built, in reverse, and nothing it did not build: no world
// was loaded and no opponent set up. Left behind, its flags would outlive the engine's world their models sit in.
TEST_F(CreationTest, ACreationWhoseSetUpRefusesFreesWhatItBuilt) {
    struct Case {
        void (*create)(std::int32_t, std::int32_t);
        const char* setUp;
        std::vector<std::string> freed;
    };
    const Case cases[] = {
        {&create_battle_from_task_forces, "setup 0", {"-holes", "-flags", "-debris", "-cover", "no grid"}},
        {&create_battle_from_scenario, "world only 0", {"no grid"}},
    };
    for (const Case& c : cases) {
        // Clears the battle left by the fixture or the case before. It comes ahead of the
        // recorder, so these calls do not mix with those of the creation.
        free_battle();
        Neighbours around;
        around.refuseSetup = true;
        c.create(0, 0);
        const std::vector<std::string> calls = around.Take();
        // The calls are split at the set-up: the entry just before it must be the new grids, and
        // all that follows is the clearing up. The check against begin() keeps the step back from
        // leaving the list.
        const auto setUp = std::find(calls.begin(), calls.end(), c.setUp);
        ASSERT_NE(setUp, calls.end()) << c.setUp;
        ASSERT_NE(setUp, calls.begin()) << c.setUp;
        EXPECT_EQ(*(setUp - 1), "grid 16") << c.setUp;
        // No camera entry may follow a refused set-up. The closing "no grid" is entered by Take,
        // as no call comes after the grids are freed.
        EXPECT_EQ(std::vector<std::string>(setUp + 1, calls.end()), c.freed) << c.setUp;
        EXPECT_FALSE(shell::BattleCreated) << c.setUp;
        EXPECT_EQ(scenario_instance, nullptr) << c.setUp;
        EXPECT_EQ(battleObjectMaker.Get(), nullptr) << c.setUp;
    }
}

TEST_F(ScenarioTest, FreeingUnloadsTheWorldOnlyWhenOneIsLoaded) {
    // The flag is raised by hand, and the first free must lower it. The second call meets neither
    // a battle nor a loaded world and must still go through.
    shell::BattleWorldLoaded = true;
    free_battle();
    EXPECT_FALSE(shell::BattleWorldLoaded);
    free_battle();
    EXPECT_EQ(scenario_instance, nullptr);
}

} // namespace
} // namespace battletest
