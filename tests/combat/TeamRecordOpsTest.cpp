/*
 * Checks the life of a vehicle's record in battle: set-up from its type, random filling of its
 * ammunition, making of its mounted weapons, manning by the crew, and then firing arcs, spending
 * and loss. The order matters, because a mount's slot first holds a row of the weapon table and
 * holds the index of a weapon instance once the weapons are loaded; crew and arc checks work on
 * those instances. The code under test reaches its data through global tables, so the fixture
 * fills them and empties them again. Where random draws decide the result, both generators are
 * seeded first.
 */
#include "combat/TeamRecordOps.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "combat/CombatDraws.h"
#include "combat/WeaponData.h"
#include "gamedata/TypeTables.h"
#include "platform/crt/CrtRandom.h"
#include "tests/combat/WeaponTableFixture.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using battle::team_record;
using battle::weapon_instance;
namespace col = combat::weapon_col;

constexpr float kPi = std::numbers::pi_v<float>;
// The rows differ from the instance numbers the mounts receive, so a mix-up of the two shows in
// the results.
constexpr std::int32_t kMainGun = 2;
constexpr std::int32_t kHullGun = 3;
constexpr std::int32_t kWideGun = 5;
constexpr std::int32_t kMainGunMagazine = 1;
constexpr std::int32_t kHullGunMagazine = 50;

// Makes weapon instances in the lowest free slots of the battle's table, up to `capacity`, and nothing else.
class InstanceMaker : public battle::BattleObjectMaker {
public:
    battle::WeaponInstanceIndex new_weapon_instance() override {
        for (int slot = 0; slot < capacity; ++slot) {
            auto& entry = battle::weapon_instance_table[static_cast<std::size_t>(slot)];
            // Slots are reused by looking for null, so clearing the table makes numbering start at
            // 0 again, even though the old instances stay alive in made.
            if (entry == nullptr) {
                // The table holds bare pointers and made owns the objects. Growth of the vector
                // moves the owning pointers but not the instances, so the table entries stay
                // valid.
                made.push_back(std::make_unique<weapon_instance>());
                entry = made.back().get();
                return slot;
            }
        }
        // A full table is reported as kNone, which callers must handle; lowering capacity is how a
        // test brings this about.
        return battle::kNone;
    }
    battle::TeamIndex new_team() override { return battle::kNone; }
    battle::SoldierIndex new_soldier(std::int32_t /*unitId*/, bool /*isVehicle*/) override { return battle::kNone; }
    battle::TeamRecordIndex new_team_record() override { return battle::kNone; }
    std::int32_t supply_of_side(battle::Side /*side*/) override { return battle::kNormalSupply; }
    battle::soldier* find_carried_soldier(battle::SoldierIndex /*index*/) override { return nullptr; }

    int capacity = 16;
    std::vector<std::unique_ptr<weapon_instance>> made;
};

// A tank type with a main gun on mount 0 and a machine gun on mount 1 of set 0 and a wide-arc gun on mount 0 of set
// 1, in a group of its vehicle object and four crew.
class TeamRecordOpsTest : public ::testing::Test {
public:
    // The install_ member is declared after maker_ and so goes first at the end, which means the
    // global maker never refers to a destroyed object.
    TeamRecordOpsTest() : weapons_(6), install_(battle::battleObjectMaker, maker_) {
        weapons_.Set(kMainGun, {{col::kMagazine, kMainGunMagazine}, {col::kHalfArc, 10}});
        weapons_.Set(kHullGun, {{col::kMagazine, kHullGunMagazine}, {col::kHalfArc, 30}});
        weapons_.Set(kWideGun, {{col::kMagazine, 20}, {col::kHalfArc, 180}});
        RV_GameSystem::Vehicle_data_base.count = 1;
        RV_GameSystem::VehicleRecord& type = RV_GameSystem::Vehicle_data_base.records[0];
        type = RV_GameSystem::VehicleRecord();
        // Differs from every row number of the one-row table, so a record that still holds this
        // value in slot 9 has not been given its row.
        type[9] = 6101;
        type[team_record::kVehicleKindColumn] = 0;
        // Unused mounts must say kNone, since a slot left at 0 would name row 0 of the weapon
        // table. Positions run through set * 4 + mount.
        for (int position = 0; position < team_record::kPositions; ++position) {
            type[static_cast<std::size_t>(team_record::mount_weapon_column(position / 4, position % 4))] =
                battle::kNone;
        }
        type[static_cast<std::size_t>(team_record::mount_weapon_column(0, 0))] = kMainGun;
        type[static_cast<std::size_t>(team_record::mount_weapon_column(0, 1))] = kHullGun;
        type[static_cast<std::size_t>(team_record::mount_weapon_column(1, 0))] = kWideGun;

        record_.index = 0;
        record_.group_index = 0;
        // The record works on its own copy of the type, so later changes to its stock leave the
        // type's figures alone.
        record_.vehicle = type;
        battle::team_record_table[0] = &record_;
        battle::group_table[0] = &group_;
        battle::soldier* previous = nullptr;
        for (std::size_t k = 0; k < members_.size(); ++k) {
            battle::soldier& member = members_[k];
            member.owns_world_model = 0;
            member.identity.soldier_index = static_cast<battle::SoldierIndex>(k);
            member.life_state = battle::kFit;
            battle::soldier_table[k] = &member;
            (previous != nullptr ? previous->next_in_group : group_.first_soldier) = &member;
            previous = &member;
        }
        // Member 0 stands for the vehicle itself, which leaves members 1 to 4 as crew.
        members_[0].kind = 2;
        record_.vehicle_object = &members_[0];
        record_.vehicle_object_index = 0;
    }

    ~TeamRecordOpsTest() override {
        // The tables are global and point into this fixture, so they are emptied before its
        // members are destroyed; the type table goes back to no rows for the same reason.
        battle::weapon_instance_table.fill(nullptr);
        battle::soldier_table.fill(nullptr);
        battle::group_table.fill(nullptr);
        battle::team_record_table.fill(nullptr);
        RV_GameSystem::Vehicle_data_base.count = 0;
        RV_GameSystem::Vehicle_data_base.records[0] = RV_GameSystem::VehicleRecord();
    }

    std::int32_t& Stock(std::int32_t set, std::int32_t mount, std::int32_t kind) {
        return record_.vehicle[static_cast<std::size_t>(team_record::mount_stock_column(set, mount, kind))];
    }
    // Stock of every mount with a weapon, then the instances.
    void Arm() {
        // Main gun rounds are of kind 1 and the others of kind 0, so a test can tell whether the
        // loaded kind was really looked up.
        Stock(0, 0, 1) = 10;
        Stock(0, 1, 0) = 5;
        Stock(1, 0, 0) = 4;
        combat::reload_weapons(record_);
    }
    // Valid only after the weapons are loaded: before that the slot holds a weapon row, not an
    // instance index.
    weapon_instance& Instance(std::int32_t set, std::int32_t mount) {
        return *battle::weapon_instance_at(record_.slot_weapon(set, mount));
    }

    combat_test::WeaponTableFixture weapons_;
    InstanceMaker maker_;
    QN_Util::ScopedInstall<decltype(battle::battleObjectMaker)> install_;
    battle::full_group group_;
    std::array<battle::soldier, 5> members_{};
    team_record record_;
};

TEST_F(TeamRecordOpsTest, StockIsTwoDrawsPerCarriedKindInSetMountKindOrder) {
    // The generator's first eight values from seed 1.
    const std::vector<std::int32_t> golden{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    RV_GameSystem::VehicleRecord& type = RV_GameSystem::Vehicle_data_base.records[0];
    const auto typeStock = [&](std::int32_t set, std::int32_t mount, std::int32_t kind) -> std::int32_t& {
        return type[static_cast<std::size_t>(team_record::mount_stock_column(set, mount, kind))];
    };
    typeStock(0, 0, 0) = 10;
    typeStock(0, 0, 1) = 100;
    // Stock below 0 or at 0 in the type takes no draws. Four kinds above 0 with two draws each
    // make the eight golden values.
    typeStock(0, 2, 4) = -7;
    typeStock(0, 3, 0) = 0;
    typeStock(1, 0, 3) = 2000;
    typeStock(1, 3, 4) = 1;
    // Slot 9 of a record holds the row of its type, and the stock is read from that row.
    record_.vehicle[9] = 0;
    struct Case {
        std::int32_t supply;
        // Set 0 mount 0 kinds 0 and 1, set 1 mount 0 kind 3, set 1 mount 3 kind 4.
        std::array<std::int32_t, 4> expected;
    };
    // Each draw is cut to its last two digits, and the second minus the first shifts the supply in
    // thousandths. For the stock of 100 that is 0 - 34 + 1000 = 966, so 96 rounds. For the stock
    // of 1 it is 58 - 78 + 1000 = 980, which rounds down to 0 and is then raised to 1.
    for (const Case& c : std::vector<Case>{
             {1000, {(67 - 41 + 1000) * 10 / 1000, (0 - 34 + 1000) * 100 / 1000, (24 - 69 + 1000) * 2000 / 1000, 1}},
             // A supply of 0 leaves 0 (which becomes 1) or stock below 0, which counts as empty.
             {0, {1, (0 - 34) * 100 / 1000, (24 - 69) * 2000 / 1000, 1}}}) {
        platform::crt::srand(1);
        QN_Util::SeedCRand(1);
        // The log is made anew for each case, so its size is the number of draws of one filling.
        combat::DrawLog log;
        const QN_Util::ScopedInstall logging(combat::drawLog, log);
        combat::fill_ammunition(record_, c.supply);
        ASSERT_EQ(log.draws.size(), golden.size());
        for (std::size_t k = 0; k < golden.size(); ++k) {
            EXPECT_EQ(log.draws[k].value, golden[k]) << k;
            EXPECT_EQ(log.draws[k].tally, combat::DrawTally::General);
        }
        // The count is 8 after both cases, because it starts over when the seed is set.
        EXPECT_EQ(QN_Util::CRandDrawCount, 8);
        EXPECT_EQ(QN_Util::CRandDrawCount2, 0);
        EXPECT_EQ(Stock(0, 0, 0), c.expected[0]) << c.supply;
        EXPECT_EQ(Stock(0, 0, 1), c.expected[1]) << c.supply;
        EXPECT_EQ(Stock(1, 0, 3), c.expected[2]) << c.supply;
        EXPECT_EQ(Stock(1, 3, 4), c.expected[3]) << c.supply;
        EXPECT_EQ(Stock(0, 2, 4), 0);
        EXPECT_EQ(Stock(0, 3, 0), 0);
    }
    // Set 1 mount 0 holds only its stock below 0.
    EXPECT_LT(Stock(1, 0, 3), 0);
    EXPECT_FALSE(combat::mount_has_ammunition(record_, 1, 0));
}

TEST_F(TeamRecordOpsTest, MountWeaponsLoadTheFirstKindInStockOrStayUnloadedWithAFullMagazine) {
    Stock(0, 0, 1) = 10;
    // Kind 0 comes first but is below 0, so loading has to pass over it to kind 1, and kind 4 is
    // never reached.
    Stock(0, 0, 0) = -2;
    Stock(0, 0, 4) = 6;
    Stock(0, 1, 2) = -1;
    record_.team_id = 7;
    combat::reload_weapons(record_);
    // Mount 0 of set 1 first, then mount 0 of set 0, then mount 1 of set 0.
    EXPECT_EQ(record_.slot_weapon(1, 0), 0);
    EXPECT_EQ(record_.slot_weapon(0, 0), 1);
    EXPECT_EQ(record_.slot_weapon(0, 1), 2);
    EXPECT_EQ(record_.slot_weapon(0, 2), battle::kNone);

    const weapon_instance& main = Instance(0, 0);
    EXPECT_EQ(main.index, 1);
    EXPECT_EQ(main.weapon_row, kMainGun);
    EXPECT_EQ(main.owner_soldier, 0);
    EXPECT_EQ(main.owner_team, 7);
    EXPECT_EQ(main.team_record, 0);
    EXPECT_EQ(main.mount, 0);
    EXPECT_EQ(main.set, 0);
    EXPECT_EQ(main.flags, weapon_instance::kLoaded | weapon_instance::kMounted);
    EXPECT_EQ(main.loaded_kind, 1);
    EXPECT_EQ(main.previous_kind, 1);
    EXPECT_EQ(main.next_kind, 1);
    EXPECT_EQ(main.loaded_rounds, kMainGunMagazine);
    // Loading takes the round out of the mount's stock, so 10 becomes 9.
    EXPECT_EQ(Stock(0, 0, 1), 9);
    // The estimate is taken after loading and includes the stock below 0: 13 / 4 gives 3.
    EXPECT_EQ(main.stock_estimate, (-2 + 9 + 0 + 6) / 4);

    // These two mounts have a weapon but no stock above 0. Their round count is filled all the
    // same, so kLoaded in the flags, not the count, tells whether the weapon is loaded.
    for (const weapon_instance* empty : {&Instance(0, 1), &Instance(1, 0)}) {
        EXPECT_EQ(empty->flags, weapon_instance::kMounted);
        EXPECT_EQ(empty->loaded_kind, battle::kNone);
        EXPECT_EQ(empty->next_kind, battle::kNone);
        EXPECT_GT(empty->loaded_rounds, 0);
    }
    EXPECT_EQ(Instance(0, 1).loaded_rounds, kHullGunMagazine);
}

TEST_F(TeamRecordOpsTest, AFullInstanceTableLeavesTheMountEmpty) {
    maker_.capacity = 1;
    Arm();
    // The single instance goes to mount 0 of set 1, which is served first.
    EXPECT_EQ(record_.slot_weapon(1, 0), 0);
    // The slot held a weapon row before loading. It must be cleared on failure, or the row number
    // would later be taken for an instance index.
    EXPECT_EQ(record_.slot_weapon(0, 0), battle::kNone);
    EXPECT_EQ(record_.slot_weapon(0, 1), battle::kNone);
}

TEST_F(TeamRecordOpsTest, CrewMansEveryPositionThatCanFireInGroupOrder) {
    struct Case {
        std::string name;
        void (*change)(TeamRecordOpsTest&);
        std::int32_t result;
        // Soldier at positions 0 (set 0 mount 0), 1 (set 0 mount 1) and 4 (set 1 mount 0).
        std::array<battle::SoldierIndex, 3> manned;
    };
    // Positions are manned in the order 0, 4, 1, so three fit members give {1, 3, 2}. With slot 36
    // at 1 the order becomes 4, 0, 1. A member unfit to serve is skipped and the next takes the
    // position; a position that cannot fire uses up nobody, as with the damaged mount, where
    // member 1 goes to position 4.
    const std::vector<Case> cases{
        {"all fit", [](TeamRecordOpsTest&) {}, 1, {1, 3, 2}},
        {"main set 1 mans its mount first", [](TeamRecordOpsTest& t) { t.record_.vehicle[36] = 1; }, 1, {2, 3, 1}},
        {"a fallen member is passed over",
         [](TeamRecordOpsTest& t) { t.members_[2].life_state = battle::kDead; },
         1,
         {1, 4, 3}},
        {"a wounded member mans",
         [](TeamRecordOpsTest& t) { t.members_[1].life_state = battle::kWounded; },
         1,
         {1, 3, 2}},
        {"all crew lost",
         [](TeamRecordOpsTest& t) {
             for (int k = 1; k < 5; ++k) {
                 t.members_[static_cast<std::size_t>(k)].life_state = battle::kIncapacitated;
             }
         },
         1,
         {-1, -1, -1}},
        {"members run out",
         [](TeamRecordOpsTest& t) {
             t.members_[3].life_state = battle::kDead;
             t.members_[4].life_state = battle::kDead;
         },
         1,
         {1, -1, 2}},
        {"a damaged mount", [](TeamRecordOpsTest& t) { t.record_.mount_damaged[0] = 1; }, 1, {-1, 2, 1}},
        {"a mount without ammunition", [](TeamRecordOpsTest& t) { t.Stock(1, 0, 0) = 0; }, 1, {1, 2, -1}},
        {"a weapon out of use",
         [](TeamRecordOpsTest& t) { t.Instance(0, 1).flags |= weapon_instance::kOutOfUse; },
         1,
         {1, -1, 2}},
        {"knocked out", [](TeamRecordOpsTest& t) { t.record_.knocked_out = 1; }, -255, {-1, -1, -1}},
        {"destroyed", [](TeamRecordOpsTest& t) { t.record_.destroyed = 1; }, -255, {-1, -1, -1}},
    };
    // The weapons are made once for all cases, so whatever a case changes has to be put back at
    // the top of the loop.
    Arm();
    for (const Case& c : cases) {
        Stock(1, 0, 0) = 4;
        record_.vehicle[36] = 0;
        record_.knocked_out = 0;
        record_.destroyed = 0;
        record_.mount_damaged.fill(0);
        // The flag sits on the shared instance, not on the record, and would otherwise carry over
        // from the case that sets it.
        Instance(0, 1).flags &= static_cast<std::uint8_t>(~weapon_instance::kOutOfUse);
        for (std::size_t k = 0; k < members_.size(); ++k) {
            members_[k].life_state = battle::kFit;
            members_[k].next_in_group = k + 1 < members_.size() ? &members_[k + 1] : nullptr;
            // A position from before must not survive the new assignment.
            combat::assign_weapon_position(members_[k], record_, 0, 1);
        }
        // The change comes after the reset and the stale positions, so it is the last word before
        // the crew is assigned.
        c.change(*this);
        // The result tells whether the vehicle can be manned at all, not how many are: it stays 1
        // with the whole crew lost and is -255 for a knocked out or destroyed vehicle.
        EXPECT_EQ(combat::assign_crew(record_), c.result) << c.name;
        const std::array<int, 3> positions{0, 1, 4};
        for (std::size_t k = 0; k < positions.size(); ++k) {
            const std::size_t position = static_cast<std::size_t>(positions[k]);
            EXPECT_EQ(record_.crew_positions[position], c.manned[k]) << c.name << ", position " << position;
            // An unmanned position holds -1, which must not be used as an index.
            if (c.manned[k] >= 0) {
                EXPECT_EQ(members_[static_cast<std::size_t>(c.manned[k])].weapon_position, positions[k]) << c.name;
            }
        }
        // Starts at 1 because member 0 is the vehicle and takes no position.
        for (std::size_t k = 1; k < members_.size(); ++k) {
            const bool mans =
                std::find(c.manned.begin(), c.manned.end(), static_cast<std::int32_t>(k)) != c.manned.end();
            // Members without a place must have lost the one handed out before the call, down to
            // the weapon and the forced slot.
            if (!mans) {
                EXPECT_EQ(members_[k].weapon_position, battle::kNone) << c.name << ", member " << k;
                EXPECT_EQ(members_[k].weapons[0], battle::kNone) << c.name << ", member " << k;
                EXPECT_EQ(members_[k].forced_slot, battle::kNone) << c.name << ", member " << k;
            }
        }
    }
}

TEST_F(TeamRecordOpsTest, AManHandedAPositionTakesItsWeaponStockAndLoadedKind) {
    Arm();
    battle::soldier& gunner = members_[1];
    // The man gets a copy of the mount's five stock figures, 9 after loading took one of 10, and
    // is bound to slot 0 with the kind that is in the gun.
    combat::assign_weapon_position(gunner, record_, 0, 0);
    EXPECT_EQ(gunner.weapons[0], record_.slot_weapon(0, 0));
    EXPECT_EQ(gunner.ammunition[0], (std::array<std::int32_t, 5>{0, 9, 0, 0, 0}));
    EXPECT_EQ(gunner.weapon_position, 0);
    EXPECT_EQ(gunner.forced_slot, 0);
    EXPECT_EQ(gunner.forced_kind, 1);
    combat::clear_weapon_position(gunner);
    EXPECT_EQ(gunner.weapons[0], battle::kNone);
    EXPECT_EQ(gunner.ammunition[0], (std::array<std::int32_t, 5>{}));
    EXPECT_EQ(gunner.forced_kind, battle::kNone);
}

TEST_F(TeamRecordOpsTest, SpendingTakesFromOneMountAndKindOfSetZeroOrOne) {
    Arm();
    // Returns what is left: 9 - 3 = 6.
    EXPECT_EQ(combat::use_ammunition(record_, 3, 1, 0, 0), 6);
    // Spending more than there is goes below 0 instead of stopping there, 6 - 7 = -1, and the
    // mount then counts as empty.
    EXPECT_EQ(combat::use_ammunition(record_, 7, 1, 0, 0), -1);
    EXPECT_FALSE(combat::mount_has_ammunition(record_, 0, 0));
    const team_record before = record_;
    // Set 2 and, in the next call, kind 5 lie outside the stock columns. Both calls return 0 and
    // must leave the slots as they were, because a column worked out from them would hit some
    // other value.
    EXPECT_EQ(combat::use_ammunition(record_, 1, 0, 2, 1), 0);
    EXPECT_EQ(combat::use_ammunition(record_, 1, 5, 0, 1), 0);
    EXPECT_EQ(record_.vehicle.slots, before.vehicle.slots);
}

TEST_F(TeamRecordOpsTest, WeaponsBearWithinTheHalfArcOfTheirOwnRow) {
    Arm();
    struct Case {
        std::string name;
        std::int32_t set;
        std::int32_t mount;
        float hull;
        float direction;
        bool expected;
    };
    // Half-arcs are stored in degrees and headings in radians, so 30 degrees become about 0.524.
    const float hullArc = 30.0f * 0.017453292f;
    // Across north the shorter way round counts: from 0.1 to 2 pi - 0.2 is 0.3, inside 0.524,
    // while 2 pi - 0.5 is 0.6 away. In the case about the row, 0.4 is about 23 degrees, inside the
    // hull gun's 30 but outside the main gun's 10.
    for (const Case& c : std::vector<Case>{
             {"inside", 0, 1, 1.0f, 1.0f + hullArc - 0.01f, true},
             {"outside", 0, 1, 1.0f, 1.0f + hullArc + 0.01f, false},
             {"across north", 0, 1, 0.1f, 2.0f * kPi - 0.2f, true},
             {"far across north", 0, 1, 0.1f, 2.0f * kPi - 0.5f, false},
             // Column 41 holds instance 2, whose own row is the hull gun: the arc of row 2 would be 10 degrees.
             {"the instance's row, not the column's number", 0, 1, 0.0f, 0.4f, true},
             {"half-arc 180 bears everywhere", 1, 0, 5.0f, 0.3f, true},
             {"set 1 turns with the turret", 1, 0, 5.0f, 2.0f, true}}) {
        record_.hull_heading = c.hull;
        record_.turret_heading = c.hull + 1.0f;
        EXPECT_EQ(combat::weapon_can_bear(record_, c.direction, record_.slot_weapon(c.set, c.mount)), c.expected)
            << c.name;
    }
    // The main gun's 10 degrees follow the hull.
    record_.hull_heading = 0.0f;
    // 10 degrees are 0.1745, between the two directions tried. The turret still points to 6.0 from
    // the last case, about 0.45 away from 0.17, so measuring from it would fail.
    EXPECT_TRUE(combat::weapon_can_bear(record_, 0.17f, record_.slot_weapon(0, 0)));
    EXPECT_FALSE(combat::weapon_can_bear(record_, 0.18f, record_.slot_weapon(0, 0)));

    weapon_instance carried;
    carried.reset(9);
    // This row has a half-arc of 180 and would bear anywhere, so the refusal comes from the
    // instance not being on a mount.
    carried.weapon_row = kWideGun;
    battle::weapon_instance_table[9] = &carried;
    EXPECT_FALSE(combat::weapon_can_bear(record_, 0.0f, 9));
    EXPECT_FALSE(combat::weapon_can_bear(record_, 0.0f, battle::kNone));
}

TEST_F(TeamRecordOpsTest, MountHeadingsFollowHullAndTurretWrapped) {
    record_.hull_heading = -0.5f;
    record_.turret_heading = 2.0f * kPi + 1.0f;
    // Position 2 is in set 0 and takes the hull's heading, position 5 is in set 1 and takes the
    // turret's. Both are brought into one full turn, whether they start below 0 or above 2 pi.
    EXPECT_NEAR(combat::mount_heading(record_, 2), 2.0f * kPi - 0.5f, 1e-5f);
    EXPECT_NEAR(combat::mount_heading(record_, 5), 1.0f, 1e-5f);
}

TEST_F(TeamRecordOpsTest, OutOfActionWithItsGroupGoneOrItsVehicleOut) {
    EXPECT_FALSE(combat::is_out_of_action(record_));
    group_.group_state = battle::full_group::kOutOfBattle;
    EXPECT_TRUE(combat::is_out_of_action(record_));
    group_.group_state = battle::full_group::kInAction;
    // The group is back in action here, so the vehicle object's own state has to be enough.
    members_[0].out_of_action = 1;
    EXPECT_TRUE(combat::is_out_of_action(record_));
    record_.vehicle_object = nullptr;
    record_.group_index = battle::kNone;
    // A missing vehicle object and a missing group do not count as losses.
    EXPECT_FALSE(combat::is_out_of_action(record_));
}

TEST_F(TeamRecordOpsTest, SetUpCopiesTheTypeLinksTheTeamAndTakesTheCrewClassAndModelFromTheType) {
    battle::team owner;
    owner.team_index = 3;
    owner.group_index = 0;
    owner.side = 1;
    owner.position = {10.0f, 0.0f, 20.0f};
    struct Case {
        std::int32_t kind;
        std::int32_t crewClass;
    };
    RV_GameSystem::VehicleRecord& type = RV_GameSystem::Vehicle_data_base.records[0];
    type[static_cast<std::size_t>(team_record::mount_stock_column(0, 0, 0))] = 40;
    type[RV_GameSystem::vehicle_slot::kModelNumber] = 8031;
    // Kinds 0 and 3, 4 and 5, and 6 and 9 check the crew classes 2, 1 and 3 with two kinds each.
    for (const Case& c : std::vector<Case>{{0, 2}, {3, 2}, {4, 1}, {5, 1}, {6, 3}, {9, 3}}) {
        type[team_record::kVehicleKindColumn] = c.kind;
        team_record record;
        record.index = 0;
        // Stale stock that the type does not have; it must be gone after set-up, which shows that
        // the type is copied over the whole stock.
        record.vehicle[static_cast<std::size_t>(team_record::mount_stock_column(1, 2, 2))] = 99;
        const std::int32_t draws = QN_Util::CRandDrawCount;
        combat::setup_vehicle(record, owner, 0, 1000);
        // The type carries one kind of ammunition, and filling takes two draws per kind carried.
        EXPECT_EQ(QN_Util::CRandDrawCount - draws, 2);
        EXPECT_EQ(record.crew_class, c.crewClass) << c.kind;
        // Its animations and model are numbered from its type's.
        EXPECT_EQ(record.model_base, 8031);
        // Set-up replaces the type's own 6101 with the row number, which later calls use to find
        // the type again.
        EXPECT_EQ(record.vehicle[9], 0);
        // Still a row of the weapon table: set-up makes no instances, that is left to
        // reload_weapons.
        EXPECT_EQ(record.slot_weapon(0, 1), kHullGun);
        EXPECT_GT(record.vehicle[static_cast<std::size_t>(team_record::mount_stock_column(0, 0, 0))], 0);
        EXPECT_EQ(record.vehicle[static_cast<std::size_t>(team_record::mount_stock_column(1, 2, 2))], 0);
        EXPECT_EQ(owner.vehicle_team_record, &record);
        EXPECT_EQ(group_.vehicle, &record);
        EXPECT_EQ(record.team_id, 3);
        EXPECT_EQ(record.side, 1);
        EXPECT_EQ(record.position.z, 20.0f);
    }
    // A type outside the table leaves no weapon on any mount.
    team_record unknown;
    // The table has one row, so row 4 does not exist.
    combat::setup_vehicle(unknown, owner, 4, 1000);
    for (int position = 0; position < team_record::kPositions; ++position) {
        EXPECT_EQ(unknown.slot_weapon(position / 4, position % 4), battle::kNone) << position;
    }
    owner.vehicle_team_record = nullptr;
    // The group belongs to the fixture and outlives the local records, so the link is dropped.
    group_.vehicle = nullptr;
}

TEST_F(TeamRecordOpsTest, ASetUpRunFromOneSeedHashesAlikeAndAnotherSeedDiffers) {
    RV_GameSystem::Vehicle_data_base.records[0][static_cast<std::size_t>(team_record::mount_stock_column(0, 0, 1))] =
        30;
    // With 500 rounds a shift of two thousandths in the draws already changes the stock by one, so
    // different seeds are likely to show in the hash.
    RV_GameSystem::Vehicle_data_base.records[0][static_cast<std::size_t>(team_record::mount_stock_column(1, 0, 0))] =
        500;
    battle::team owner;
    owner.group_index = 0;
    // The steps follow the order of a real set-up: fill the stock, load from it, then man what can
    // fire. The hash covers the record, the instances and the members, so a difference in any of
    // the three shows.
    const auto run = [&](std::uint32_t seed) {
        // Without this the second run would find slots 0 to 2 taken, and the new instance numbers
        // alone would change the hash.
        battle::weapon_instance_table.fill(nullptr);
        platform::crt::srand(seed);
        QN_Util::SeedCRand(seed);
        record_.vehicle_object = &members_[0];
        combat::setup_vehicle(record_, owner, 0, 900);
        combat::reload_weapons(record_);
        combat::assign_crew(record_);
        QN_Util::StateHasher hasher;
        record_.AddToStateHash(hasher);
        for (const weapon_instance* instance : battle::weapon_instance_table) {
            if (instance != nullptr) {
                instance->AddToStateHash(hasher);
            }
        }
        for (const battle::soldier& member : members_) {
            member.AddToStateHash(hasher);
        }
        return hasher.Value();
    };
    const std::uint64_t first = run(5);
    // The second run starts from a record and a crew already used by the first, so equal hashes
    // also show that nothing left over leaks into the result.
    EXPECT_EQ(run(5), first);
    EXPECT_NE(run(6), first);
    owner.vehicle_team_record = nullptr;
    group_.vehicle = nullptr;
}

TEST_F(TeamRecordOpsTest, SlotsThreeAndFourAreTheGrenadeAndCloseCombatRowsWithoutLookingAtAnInstance) {
    Arm();
    battle::soldier& gunner = members_[1];
    combat::assign_weapon_position(gunner, record_, 0, 1);
    // Instances in slots 3 and 4 are never read.
    gunner.weapons[3] = record_.slot_weapon(0, 0);
    gunner.weapons[4] = record_.slot_weapon(0, 0);
    // Slot 0 goes through its instance to the weapon row and an empty slot 1 gives kNone. Slots 3
    // and 4 have fixed rows, although both were given the main gun's instance above. Numbers
    // outside the slots give -1.
    for (const auto& [slot, row] : std::vector<std::pair<std::int32_t, std::int32_t>>{{0, kHullGun},
                                                                                      {1, battle::kNone},
                                                                                      {3, battle::kGrenadeRow},
                                                                                      {4, battle::kCloseCombatRow},
                                                                                      {5, -1},
                                                                                      {-1, -1}}) {
        EXPECT_EQ(battle::weapon_of_slot(gunner, slot), row) << slot;
    }
}

TEST(WeaponTableCheckTest, ABattleNeedsRowsZeroOneAndFourAndTheMineShot) {
    struct Case {
        std::int32_t rows;
        std::int32_t mineRow;
        bool refused;
    };
    // Four rows end at row 3, so row 4 is missing even with the mine shot present. Five rows reach
    // it but are refused without the mine shot, which may stand in any row, here 3.
    for (const Case& c : std::vector<Case>{{0, -1, true}, {2, 1, true}, {4, 2, true}, {5, -1, true}, {5, 3, false}}) {
        combat_test::WeaponTableFixture table(c.rows);
        if (c.mineRow >= 0) {
            table.Set(c.mineRow, {{col::kId, battle::kMineShotId}});
        }
        // The check answers with a text, and an empty one means that the table will do.
        EXPECT_EQ(battle::weapon_table_fault().empty(), !c.refused) << c.rows << " rows";
    }
}

} // namespace
